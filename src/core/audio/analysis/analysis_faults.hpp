#pragma once

#include <utility>

#include "core/audio/analysis/analysis_error.hpp"
#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::analysis {

// Runs a reader, wording its read and MP3 faults as the analysis's errors.
template <class Fn>
auto with_analysis_faults(Fn&& fn) {
  return formats::with_read_faults<AnalysisError>(std::forward<Fn>(fn));
}

}  // namespace quenbar::audio::analysis
