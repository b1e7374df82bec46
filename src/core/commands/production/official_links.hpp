#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/dispatch/launcher.hpp"

namespace quenbar::commands::production {

// Whether `url` (trimmed first) is an HTTPS page with a non-empty path on one of `hosts`.
// Answers the refusal's text ("{label} must use HTTPS.", "{label} must include an official
// path." or "{label} is not allowlisted."), or none when the address is accepted.
std::optional<std::string> validate_official_url(std::string_view url,
                                                 std::span<const std::string> hosts,
                                                 std::string_view label);

// Open a DAW manual page or a plugin product page after checking it against its host list.
// Throw dispatch::CommandError with the refusal or the launcher's failure.
void open_daw_manual(std::string_view source_url, const dispatch::Launcher& launcher);
void open_plugin_product_page(std::string_view product_url, const dispatch::Launcher& launcher);

}  // namespace quenbar::commands::production
