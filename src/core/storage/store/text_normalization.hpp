#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenbar::storage {

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The Unicode general category Cf (format characters): the zero-width characters, the marks
// that change the direction of text, the soft hyphen and the like, all invisible.
bool is_unicode_format_character(char32_t c);

// The scalar values of UTF-8 text in order; each byte that does not start a valid sequence
// gives one U+FFFD.
std::u32string decode_scalar_values(std::string_view text);

// Removes leading and trailing characters with the Unicode White_Space property.
// A byte sequence that is not valid UTF-8 counts as text, so it is never trimmed away.
std::string_view trim_unicode_white_space(std::string_view text);

// True when the text is empty or made only of Unicode White_Space characters.
bool is_blank(std::string_view text);

// Number of Unicode scalar values in UTF-8 text (an invalid byte counts as one).
std::uint64_t count_scalar_values(std::string_view text);

// Trims, refuses an empty result unless allowed, then refuses more than max_chars characters.
// Throws StorageError (EmptyField or TextTooLong, naming the label).
std::string normalize_text(std::string text, std::string_view label, std::uint64_t max_chars,
                           bool allow_empty);

// Trims; an empty result throws StorageError EmptyPath. Nothing else is changed.
std::string normalize_path_string(std::string path);

}  // namespace quenbar::storage
