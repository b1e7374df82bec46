/*
 * Answers questions about report paths: which extension they end in and whether they lie in a
 * given folder. The extension is worked out on the text alone, without touching the disk, while
 * the folder test asks the file system so that links are taken into account.
 */
#include "core/commands/reports/report_path.hpp"

#include <system_error>

#include "core/audio/formats/common/text.hpp"

namespace quenbar::commands::reports {

namespace {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The last component that names something, skipping empty and "." components.
std::optional<std::string_view> last_name(std::string_view path) {
  // For "/a/x.json/" the parts are "", "a", "x.json" and "", so "x.json" stays as the last one.
  std::optional<std::string_view> last;
  std::size_t start = 0;
  // The test is <= so that the empty part after a trailing slash is still visited; a start equal
  // to the size is valid for substr. The last round sets start to size + 1, which ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      last = part;
    }
    start = end + 1;
  }
  if (last && *last == "..") {
    return std::nullopt;
  }
  return last;
}

}  // namespace

std::optional<std::string_view> path_extension(std::string_view path) {
  const std::optional<std::string_view> name = last_name(path);
  if (!name) {
    return std::nullopt;
  }
  const std::size_t dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  return name->substr(dot + 1);
}

bool has_extension(std::string_view path, std::string_view expected) {
  const std::optional<std::string_view> extension = path_extension(path);
  // Equal sizes are required before the loop, which indexes both texts with one counter.
  if (!extension || !audio::formats::is_valid_utf8(*extension) ||
      extension->size() != expected.size()) {
    return false;
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (ascii_lower((*extension)[i]) != ascii_lower(expected[i])) {
      return false;
    }
  }
  return true;
}

bool is_inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  std::error_code error;
  // weakly_canonical accepts a path whose end does not exist yet, which is the usual case for a
  // new report.
  const std::filesystem::path target =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) {
    return false;
  }
  const std::filesystem::path base =
      std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
  if (error) {
    return false;
  }
  const std::filesystem::path relative = target.lexically_relative(base);
  // With folder /d/app, "/d/app/r.html" gives "r.html" and is inside, and the folder itself gives
  // "." and counts too. "/d/app2/r.html" gives "../app2/r.html" and is outside, though a plain
  // prefix comparison would match it.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace quenbar::commands::reports
