/*
 * Reports which of the given path texts name a regular file at the moment of the call. check_paths
 * applies the limit, trims and drops repeats, then asks names_regular_file about each path that is
 * left.
 */
#include "core/commands/path_availability.hpp"

#include <set>

#include "core/dispatch/command_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands {

namespace {

// A text with an embedded NUL is refused before the file system is asked, since a C-style path
// ends at the first NUL and would name a different, shorter path.
bool names_regular_file(const std::string& path, storage::FileSystem& files) {
  storage::FileSystem::Status status;
  return path.find('\0') == std::string::npos && !files.status(path, status) && status.regular_file;
}

}  // namespace

std::vector<PathAvailability> check_paths(const std::vector<std::string>& paths,
                                          std::string_view kind, std::size_t limit,
                                          storage::FileSystem& files) {
  if (paths.size() > limit) {
    throw dispatch::CommandError(dispatch::ErrorKind::LimitReached,
                                 "Too many " + std::string(kind) +
                                     " paths to check. Maximum: " + std::to_string(limit) + ".");
  }
  std::vector<PathAvailability> answer;
  // Holds views into the caller's strings, which outlive this set, so finding repeats copies no
  // text.
  std::set<std::string_view> seen;
  for (const std::string& text : paths) {
    const std::string_view path = storage::trim_unicode_white_space(text);
    // Repeats are found after trimming: " a.wav" and "a.wav" give one result, because the second
    // insert reports false.
    if (path.empty() || !seen.insert(path).second) {
      continue;
    }
    PathAvailability availability{std::string(path), false};
    availability.available = names_regular_file(availability.path, files);
    answer.push_back(std::move(availability));
  }
  return answer;
}

}  // namespace quenbar::commands
