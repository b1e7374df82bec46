#include "core/storage/store/text_normalization.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <limits>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

namespace {

// ICU's UTF-8 macros narrow ints to bytes inside their expansion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"

// The scalar value starting at byte `pos` (which is moved past it), or a negative value for a
// byte that does not begin a valid UTF-8 sequence (then `pos` moves past that byte only).
UChar32 next_scalar(std::string_view text, std::int32_t& pos) {
  UChar32 c = 0;
  U8_NEXT(text.data(), pos, static_cast<std::int32_t>(text.size()), c);
  return c;
}

UChar32 previous_scalar(std::string_view text, std::int32_t& end) {
  UChar32 c = 0;
  U8_PREV(text.data(), 0, end, c);
  return c;
}

#pragma GCC diagnostic pop

bool is_white_space(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

// ICU's UTF-8 macros index with 32-bit offsets; longer texts are handled in chunks only by
// the callers that need it, so this checks the bound once.
bool fits_icu_offsets(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return is_white_space(static_cast<UChar32>(c));
}

bool is_unicode_format_character(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

std::u32string decode_scalar_values(std::string_view text) {
  std::u32string values;
  values.reserve(text.size());
  // In chunks within ICU's offsets, as count_scalar_values does.
  constexpr std::size_t kChunk = 1u << 30;
  for (std::size_t offset = 0; offset < text.size(); offset += kChunk) {
    const std::string_view chunk = text.substr(offset, kChunk);
    std::int32_t pos = 0;
    const auto size = static_cast<std::int32_t>(chunk.size());
    while (pos < size) {
      const UChar32 c = next_scalar(chunk, pos);
      values.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
  }
  return values;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  if (!fits_icu_offsets(text)) {
    return text;
  }
  std::int32_t begin = 0;
  const auto size = static_cast<std::int32_t>(text.size());
  while (begin < size) {
    std::int32_t next = begin;
    if (!is_white_space(next_scalar(text, next))) {
      break;
    }
    begin = next;
  }
  std::int32_t end = size;
  while (end > begin) {
    std::int32_t previous = end;
    if (!is_white_space(previous_scalar(text, previous))) {
      break;
    }
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool is_blank(std::string_view text) {
  return trim_unicode_white_space(text).empty();
}

std::uint64_t count_scalar_values(std::string_view text) {
  std::uint64_t count = 0;
  std::size_t offset = 0;
  // Chunks stay within ICU's offsets; a chunk boundary can split at most one sequence, which
  // then counts as its bytes, as an invalid sequence does.
  constexpr std::size_t kChunk = 1u << 30;
  while (offset < text.size()) {
    const std::string_view chunk = text.substr(offset, kChunk);
    std::int32_t pos = 0;
    const auto size = static_cast<std::int32_t>(chunk.size());
    while (pos < size) {
      next_scalar(chunk, pos);
      ++count;
    }
    offset += chunk.size();
  }
  return count;
}

std::string normalize_text(std::string text, std::string_view label, std::uint64_t max_chars,
                           bool allow_empty) {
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
