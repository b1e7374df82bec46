#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/commands/path_availability.hpp"
#include "core/storage/records/references/reference_entry.hpp"

// The reference library commands: each storage-backed one obtains the storage, reads the clock
// when the method takes the time, and answers the whole library.
namespace quenbar::commands::references {

using ReferencePathAvailability = PathAvailability;

// The measurement sent with an add or a relink comes from the page: it must keep the bounds
// of a stored analysis, else "Reference analysis is invalid." before the storage is opened.
void check_reference_analysis(const std::optional<audio::metrics::AudioAnalysisResult>& analysis);

// The file's metadata sent with an add or a relink: its texts must keep the bounds of a
// history entry's, else "Reference file information is invalid.".
void check_reference_file(const audio::decode::AudioFileInfo& file);

// At most 250 paths; fails with "Too many reference paths to check. Maximum: 250.".
std::vector<ReferencePathAvailability> check_reference_paths(const std::vector<std::string>& paths,
                                                             storage::FileSystem& files);

}  // namespace quenbar::commands::references
