#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/storage/store/file_system.hpp"

namespace quenbar::commands::reports {

// The operating system's text for an error, as every file failure of the reports words it.
std::string os_error_text(std::error_code error);

// The application's own data folder, when it can be located: no report is ever written into
// it, so a fault of the page or another local process can never overwrite the store.
using ProtectedFolder = std::optional<std::filesystem::path>;

// The outcome of writing a report file.
struct ReportWrite {
  enum class Outcome { Written, NotRegularFile, InsideProtectedFolder, Failed };
  Outcome outcome = Outcome::Failed;
  std::error_code error;  // when Failed
};

// Writes the bytes to the absolute path, checked and written as one act: the destination's
// folder is opened once, refused when it lies in the protected folder, and the bytes go to a
// new temporary file there that is synced and renamed over the name. So a link or a hard link
// put at the name, before or during the save, is replaced and never written through; a name
// that holds something other than a regular file (or a link) is refused without being opened,
// and one that is the store, its backup or its lock is refused. A failed save removes its
// temporary file and leaves the name as it was. No missing folder is created.
ReportWrite write_report_file(const std::filesystem::path& path, std::string_view bytes,
                              const ProtectedFolder& protected_folder, storage::FileSystem& files);

// The outcome of reading a report file of bounded size.
struct BoundedRead {
  enum class Outcome { Read, NotRegularFile, TooLarge, Failed };
  Outcome outcome = Outcome::Failed;
  std::string text;       // the bytes read, when Read
  std::error_code error;  // when Failed
};

// Reads at most limit + 1 bytes of a regular file, whatever its size was a moment before, so
// a file that grew is still refused as too large without being read whole. A special file
// put in its place never blocks the read.
BoundedRead read_bounded_file(const std::filesystem::path& path, std::size_t limit,
                              storage::FileSystem& files);

}  // namespace quenbar::commands::reports
