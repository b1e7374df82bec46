#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quenbar::commands::reports {

// The extension of a path's last component, the text after its last dot: none for a name
// that only starts with a dot (".json"), for "." and "..", and for a path without a name;
// empty for a name ending in a dot ("report."). Trailing separators and "." components are
// ignored, so "x.json/" is judged by "x.json".
std::optional<std::string_view> path_extension(std::string_view path);

// Whether the path's extension is valid UTF-8 and equals `expected` ignoring the case of the
// ASCII letters only.
bool has_extension(std::string_view path, std::string_view expected);

// Whether writing to the path would write inside `folder` (symbolic links resolved as far as
// the path exists). Used to keep report writes out of the application's own data.
bool is_inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace quenbar::commands::reports
