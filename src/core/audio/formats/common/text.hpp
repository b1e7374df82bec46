#pragma once

#include <string>
#include <string_view>

namespace quenbar::audio::formats {

bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

// Lower-cases A to Z only; every other byte is kept.
std::string ascii_lower(std::string_view text);

// The text without Unicode white space at either end. The text must be valid UTF-8.
std::string_view trim_unicode_whitespace(std::string_view text);

}  // namespace quenbar::audio::formats
