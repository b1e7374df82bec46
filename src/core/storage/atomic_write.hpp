#pragma once

#include <filesystem>
#include <string_view>

#include "core/storage/file_system.hpp"

namespace quenbar::storage {

// Replaces `target` with `bytes` so that a reader (or a crash) sees the old or the new content,
// never a mixture: a temporary file in the same directory is written and synced, renamed over
// the target, and the directory is synced. Throws StorageError (Io). A failed write or sync
// leaves the temporary file behind; a failed rename removes it.
void write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs = real_file_system());

// The name of the temporary file for `target` at `nanoseconds` since the epoch.
std::filesystem::path temporary_path_for(const std::filesystem::path& target,
                                         unsigned long long nanoseconds);

}  // namespace quenbar::storage
