#include "core/json/escape.hpp"

#include <cstddef>

namespace quenbar::json {

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one; `taken`
// is the length of its longest well-formed prefix (at least 1), which is replaced as a whole.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::size_t& taken) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  }
  taken = 1;
  if (length == 0) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) {
      return 0;
    }
    const unsigned char c = byte(i + k);
    if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) {
      return 0;
    }
    taken = k + 1;
  }
  return length;
}

// The two-character escape of c in this quoting, or nullptr.
const char* short_escape(char c, Quoting quoting) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return quoting == Quoting::Json ? "\\b" : nullptr;
    case '\f':
      return quoting == Quoting::Json ? "\\f" : nullptr;
    case '\0':
      return quoting == Quoting::Message ? "\\0" : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

bool append_quoted(std::string& out, std::string_view s, Quoting quoting) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool json = quoting == Quoting::Json;
  bool exact = true;
  out.push_back('"');
  // Runs of bytes that need no escape are copied at once.
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  const auto flush = [&] { out.append(s.data() + run, i - run); };
  while (i < s.size()) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (u >= 0x80 || (u == 0x7f && json)) {
      if (!json) {
        ++i;
        continue;
      }
      std::size_t taken = 1;
      const std::size_t length = u == 0x7f ? 1 : utf8_sequence(s, i, taken);
      if (length != 0) {
        i += length;
        continue;
      }
      flush();
      out += "\xEF\xBF\xBD";
      exact = false;
      i += taken;
      run = i;
      continue;
    }
    flush();
    ++i;
    run = i;
    if (const char* escape = short_escape(c, quoting)) {
      out += escape;
    } else if (json) {
      out += "\\u00";
      out.push_back(kHex[(u >> 4) & 0xf]);
      out.push_back(kHex[u & 0xf]);
    } else {
      out += "\\u{";
      if (u >= 0x10) {
        out.push_back(kHex[(u >> 4) & 0xf]);
      }
      out.push_back(kHex[u & 0xf]);
      out.push_back('}');
    }
  }
  flush();
  out.push_back('"');
  return exact;
}

}  // namespace quenbar::json
