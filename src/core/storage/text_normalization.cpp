/*
 * Trims, counts and checks UTF-8 text by decoding it one scalar value at a time. Trimming and
 * counting share one strict decoder, whose length of 0 means invalid bytes: trimming stops there,
 * while counting steps over one byte. The normalizing functions trim first and then throw if the
 * result breaks their rules, so limits apply to the trimmed text.
 */
#include "core/storage/text_normalization.hpp"

#include <cstddef>

#include "core/storage/storage_error.hpp"

namespace quenbar::storage {

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes the scalar value starting at `pos`; returns its length in bytes, or 0 if the bytes
// there are not a valid UTF-8 sequence.
std::size_t decode_at(std::string_view text, std::size_t pos, char32_t& out) {
  // The caller must pass a `pos` inside the text; `out` is written only on success.
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!is_continuation(byte)) {
      return 0;
    }
    value = (value << 6) | (byte & 0x3Fu);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
  // must reach. Surrogates and values past 0x10FFFF are no scalar values either.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  out = value;
  return length;
}

// Start of the last scalar value that ends at `end`, or `end` when the bytes before it
// do not end a valid sequence.
std::size_t last_char_start(std::string_view text, std::size_t end) {
  // Needs `end` above 0. It steps back over at most three continuation bytes, so the result is
  // only a candidate that the caller must still decode.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  return start;
}

}  // namespace

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t c = 0;
    const std::size_t length = decode_at(text, begin, c);
    if (length == 0 || !is_white_space(c)) {
      break;
    }
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = last_char_start(text, end);
    char32_t c = 0;
    const std::size_t length = decode_at(text, start, c);
    // The decoded character must end exactly at `end`. For a space followed by a stray 0x80, the
    // candidate is the space with length 1 while `end` is 2; without this check the stray byte
    // would be trimmed along with it.
    if (length == 0 || start + length != end || !is_white_space(c)) {
      break;
    }
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) {
  return trim_unicode_white_space(text).empty();
}

std::uint64_t count_scalar_values(std::string_view text) {
  std::uint64_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    const std::size_t length = decode_at(text, pos, c);
    // Always moves forward, so the loop ends: "a", a stray 0xFF and "b" count as 3.
    pos += length == 0 ? 1 : length;
    ++count;
  }
  return count;
}

std::string normalize_text(std::string text, std::string_view label, std::uint64_t max_chars,
                           bool allow_empty) {
  // A view into `text`, so the result has to be copied out before returning.
  const std::string_view trimmed = trim_unicode_white_space(text);
  if (trimmed.empty() && !allow_empty) {
    throw StorageError::empty_field(label);
  }
  if (count_scalar_values(trimmed) > max_chars) {
    throw StorageError::text_too_long(label, max_chars);
  }
  return std::string(trimmed);
}

std::string normalize_path_string(std::string path) {
  const std::string_view trimmed = trim_unicode_white_space(path);
  if (trimmed.empty()) {
    throw StorageError::empty_path();
  }
  return std::string(trimmed);
}

}  // namespace quenbar::storage
