#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

// Replaces `target` with `bytes` so that a reader (or a crash) sees the old or the new content,
// never a mixture: a temporary file in the same directory is written and synced, renamed over
// the target, and the directory is synced. Throws StorageError (Io). A failed write, sync or
// rename removes the temporary file. When `written` is given it
// receives the identity of the new file (unknown when it could not be looked at).
void write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs, FileIdentity* written = nullptr);

// The same in two steps, so that the slow part (writing and syncing the bytes) can run while
// the caller still works out whether the target is to be replaced at all: write_prepared gives
// the synced temporary file, put_in_place renames it over the target and syncs the directory,
// and drop_prepared removes it instead. The first two throw and clean up as
// write_bytes_atomically; a removal that fails is left to remove_stale_temporaries.
// write_prepared also takes the text in pieces, written one after the other, so that a text
// spliced from parts of another is never joined into one copy first.
struct PreparedFile {
  std::filesystem::path temporary;
  std::filesystem::path target;
};
PreparedFile write_prepared(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs, FileIdentity* written = nullptr);
PreparedFile write_prepared(const std::filesystem::path& target,
                            std::span<const std::string_view> pieces, FileSystem& fs,
                            FileIdentity* written = nullptr);
void put_in_place(const PreparedFile& prepared, FileSystem& fs);
void drop_prepared(const PreparedFile& prepared, FileSystem& fs);

// The name of the temporary file that process `pid` writes for `target` at `nanoseconds`
// since the epoch: ".{name}.{pid}.{nanoseconds}.tmp" beside it.
std::filesystem::path temporary_path_for(const std::filesystem::path& target, long pid,
                                         unsigned long long nanoseconds);

// Removes the temporary files that a failed or killed write of one of `targets` left behind:
// those of this process and of processes no longer running. Call it only while no other
// write of these targets can be under way in this process (under the store's lock); a
// removal that fails is left for the next call.
void remove_stale_temporaries(std::span<const std::filesystem::path> targets, FileSystem& fs);

}  // namespace quenbar::storage
