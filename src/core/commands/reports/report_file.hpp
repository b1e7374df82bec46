#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quenbar::commands::reports {

// The operating system's text for an error, as every file failure of the reports words it.
std::string os_error_text(std::error_code error);

// One plain write in place: the file is created when missing, truncated when present; no
// temporary file, no backup and no missing folder is created.
std::error_code write_report_file(const std::filesystem::path& path, std::string_view bytes);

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
BoundedRead read_bounded_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace quenbar::commands::reports
