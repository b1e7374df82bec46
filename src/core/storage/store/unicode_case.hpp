#pragma once

#include <string>
#include <string_view>

namespace quenbar::storage {

// Full Unicode case mapping of UTF-8 text with the root locale's rules ("ß" upper-cases to
// "SS"). Bytes that are not valid UTF-8 are kept as they are.
std::string to_upper_case(std::string_view text);
std::string to_lower_case(std::string_view text);

}  // namespace quenbar::storage
