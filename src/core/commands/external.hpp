#pragma once

#include <string>
#include <string_view>

#include "platform/services/launcher.hpp"

namespace quenbar::commands::external {

// The desktop hand-off every command uses unless a test gives its own.
const platform::services::Launcher& default_launcher();

// Opens a page in the user's browser; `label` names what is opened in the failure texts.
// Throws dispatch::CommandError. The callers check and build the address.
void open_url(const std::string& url, std::string_view label,
              const platform::services::Launcher& launcher = default_launcher());

}  // namespace quenbar::commands::external

namespace quenbar::commands::projects {

// Shows an existing regular file selected in the file manager (or opens its folder).
// Throws dispatch::CommandError.
void reveal_in_finder(const std::string& path,
                      const platform::services::Launcher& launcher = external::default_launcher());

}  // namespace quenbar::commands::projects
