#pragma once

#include <string>
#include <string_view>

#include "core/dispatch/launcher.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::commands::external {

// Opens a page in the user's browser; `label` names what is opened in the failure texts.
// Throws dispatch::CommandError. The callers check and build the address.
void open_url(const std::string& url, std::string_view label, const dispatch::Launcher& launcher);

}  // namespace quenbar::commands::external

namespace quenbar::commands::projects {

// Shows an existing regular file selected in the file manager (or opens its folder).
// Throws dispatch::CommandError.
void reveal_in_finder(const std::string& path, const dispatch::Launcher& launcher,
                      storage::FileSystem& files);

}  // namespace quenbar::commands::projects
