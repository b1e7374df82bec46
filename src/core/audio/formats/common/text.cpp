/*
 * Checks, repairs, lowercases and trims text by walking its bytes. Checking, repairing and
 * trimming rest on valid_sequence_length, which answers 0 for anything malformed; to_utf8_lossy
 * then asks invalid_unit_length how far to skip, and trimming decodes a sequence only once it is
 * known to be valid. Both scanning loops move by at least one byte a step, so they end on any
 * input.
 */
#include "core/audio/formats/common/text.hpp"

#include <cstdint>

namespace quenbar::audio::formats {
namespace {

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when none starts there.
// Follows the well-formed table of the Unicode standard (no overlongs, no surrogates).
std::size_t valid_sequence_length(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  const std::uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  // Only the second byte's range depends on the lead. E0 needs A0 or more and F0 needs 90 or more
  // to shut out overlong forms, ED stops at 9F before the surrogates, and F4 stops at 8F so
  // nothing exceeds U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    low = b0 == 0xE0 ? 0xA0 : 0x80;
    high = b0 == 0xED ? 0x9F : 0xBF;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    low = b0 == 0xF0 ? 0x90 : 0x80;
    high = b0 == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) {
    return 0;
  }
  if (byte(i + 1) < low || byte(i + 1) > high) {
    return 0;
  }
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
      return 0;
    }
  }
  return length;
}

// How many bytes of an invalid sequence form one replaced unit: the lead byte plus the
// continuation bytes that could still have completed it (the "maximal subpart").
std::size_t invalid_unit_length(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  const std::uint8_t b0 = byte(i);
  std::size_t expected = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    expected = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    expected = 3;
    low = b0 == 0xE0 ? 0xA0 : 0x80;
    high = b0 == 0xED ? 0x9F : 0xBF;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    expected = 4;
    low = b0 == 0xF0 ? 0x90 : 0x80;
    high = b0 == 0xF4 ? 0x8F : 0xBF;
  } else {
    // A byte that cannot lead a sequence is a unit of its own, so stray continuation bytes are
    // replaced one by one.
    return 1;
  }
  std::size_t length = 1;
  // Bytes E2 82 41 give 2, since 82 could continue E2 but 41 cannot, and the 41 survives as a
  // letter. Bytes E0 80 give 1, because 80 lies below the A0 that E0 requires.
  while (length < expected && i + length < bytes.size()) {
    const std::uint8_t b = byte(i + length);
    const bool ok = length == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!ok) {
      break;
    }
    ++length;
  }
  return length;
}

// Decodes the code point of a valid sequence.
char32_t decode(std::string_view bytes, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[k]));
  };
  switch (length) {
    case 1:
      return byte(i);
    case 2:
      // Bytes C2 A0 give (2 << 6) | 0x20 = 0xA0, the no-break space.
      return ((byte(i) & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    case 3:
      return ((byte(i) & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    default:
      return ((byte(i) & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
             (byte(i + 3) & 0x3F);
  }
}

bool is_unicode_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = valid_sequence_length(bytes, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = valid_sequence_length(bytes, i);
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      // U+FFFD takes three bytes, so the result can outgrow the reserved size: a lone FF becomes
      // three bytes.
      out.append("\xEF\xBF\xBD");
      i += invalid_unit_length(bytes, i);
    }
  }
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 sequences fall outside this range, so they stay intact whatever
    // the locale.
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = valid_sequence_length(text, begin);
    if (length == 0 || !is_unicode_whitespace(decode(text, begin, length))) {
      break;
    }
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last sequence.
    std::size_t start = end - 1;
    // Continuation bytes have the form 10xxxxxx; stopping at begin keeps the scan out of the part
    // already trimmed.
    while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const std::size_t length = valid_sequence_length(text, start);
    // The sequence must fill the gap exactly. For a letter followed by a stray 80 the letter's
    // length is 1 but the gap is 2, so trimming stops and the malformed tail is kept.
    if (length != end - start || !is_unicode_whitespace(decode(text, start, length))) {
      break;
    }
    end = start;
  }
  // The result points into the caller's text, which has to outlive it.
  return text.substr(begin, end - begin);
}

}  // namespace quenbar::audio::formats
