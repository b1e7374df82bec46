#include "core/json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace quenbar::json {

namespace {

// Lays out the shortest round-trip digits in the common JSON style: plain decimal with ".0" on
// whole values while 10^(kk-1) <= |value| < 10^kk has min_kk < kk <= max_digits, exponent form
// otherwise ("1e16", "1.5e-7"). Appends to out.
template <class F>
void append_number(std::string& out, F value, int max_digits, int min_kk) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) {
    out.push_back('-');
    value = -value;
  }
  if (value == F(0)) {
    out += "0.0";
    return;
  }
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e_pos = text.find('e');
  char digits[24];
  int length = 0;
  for (const char c : text.substr(0, e_pos)) {
    if (c != '.') {
      digits[length++] = c;
    }
  }
  int exponent = 0;
  const std::string_view exp_text = text.substr(e_pos + 1);
  std::from_chars(exp_text.data() + (exp_text.front() == '+' ? 1 : 0),
                  exp_text.data() + exp_text.size(), exponent);

  const auto count = [](int n) { return static_cast<std::size_t>(n); };
  const int kk = exponent + 1;  // 10^(kk-1) <= value < 10^kk
  const int k = kk - length;    // value = digits * 10^k
  if (k >= 0 && kk <= max_digits) {
    out.append(digits, count(length));
    out.append(count(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= max_digits) {
    out.append(digits, count(kk));
    out.push_back('.');
    out.append(digits + kk, count(length - kk));
  } else if (kk > min_kk && kk <= 0) {
    out += "0.";
    out.append(count(-kk), '0');
    out.append(digits, count(length));
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(digits + 1, count(length - 1));
    }
    out.push_back('e');
    char exp_buffer[8];
    const auto written = std::to_chars(exp_buffer, exp_buffer + sizeof exp_buffer, kk - 1);
    out.append(exp_buffer, written.ptr);
  }
}

void append_double(std::string& out, double value) {
  append_number(out, value, 16, -5);
}

void append_float(std::string& out, float value) {
  append_number(out, value, 13, -6);
}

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

// Strings are UTF-8 except where the system passes bytes through (a path from the file
// system, a library message); ill-formed bytes are written as U+FFFD so the output stays valid
// JSON.
void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      std::size_t taken = 1;
      const std::size_t length = utf8_sequence(s, i, taken);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        i += taken;
      } else {
        out.append(s.substr(i, length));
        i += length;
      }
      continue;
    }
    ++i;
    if (u >= 0x20 && c != '"' && c != '\\') {
      out.push_back(c);
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHex[(u >> 4) & 0xf]);
        out.push_back(kHex[u & 0xf]);
    }
  }
  out.push_back('"');
}

void write_integer(std::string& out, const Value& value) {
  char buffer[24];
  const auto result = value.is_negative_integer()
                          ? std::to_chars(buffer, buffer + sizeof buffer, value.as_int64())
                          : std::to_chars(buffer, buffer + sizeof buffer, value.as_uint64());
  out.append(buffer, result.ptr);
}

void newline(std::string& out, int indent) {
  out.push_back('\n');
  out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

// indent < 0: compact.
void write_value(std::string& out, const Value& value, int indent) {
  const bool pretty = indent >= 0;
  switch (value.kind()) {
    case Kind::Null:
      out += "null";
      break;
    case Kind::Bool:
      out += value.as_bool() ? "true" : "false";
      break;
    case Kind::Integer:
      write_integer(out, value);
      break;
    case Kind::Double:
      append_double(out, value.as_double());
      break;
    case Kind::Float32:
      append_float(out, value.as_float());
      break;
    case Kind::String:
      write_string(out, value.as_string());
      break;
    case Kind::Array: {
      const Value::Array& items = value.as_array();
      out.push_back('[');
      bool first = true;
      for (const Value& item : items) {
        if (!first) {
          out.push_back(',');
        }
        first = false;
        if (pretty) {
          newline(out, indent + 1);
        }
        write_value(out, item, pretty ? indent + 1 : -1);
      }
      if (pretty && !items.empty()) {
        newline(out, indent);
      }
      out.push_back(']');
      break;
    }
    case Kind::Object: {
      const Value::Object& members = value.as_object();
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : members) {
        if (!first) {
          out.push_back(',');
        }
        first = false;
        if (pretty) {
          newline(out, indent + 1);
        }
        write_string(out, key);
        out += pretty ? ": " : ":";
        write_value(out, member, pretty ? indent + 1 : -1);
      }
      if (pretty && !members.empty()) {
        newline(out, indent);
      }
      out.push_back('}');
      break;
    }
  }
}

}  // namespace

std::string format_double(double value) {
  std::string out;
  append_double(out, value);
  return out;
}

std::string format_float(float value) {
  std::string out;
  append_float(out, value);
  return out;
}

namespace text {

void append_value(std::string& out, const Value& value, int indent) {
  write_value(out, value, indent);
}

void append_string(std::string& out, std::string_view s) {
  write_string(out, s);
}

void append_newline(std::string& out, int indent) {
  newline(out, indent);
}

}  // namespace text

std::string write_compact(const Value& value) {
  std::string out;
  write_value(out, value, -1);
  return out;
}

std::string write_pretty(const Value& value) {
  std::string out;
  write_value(out, value, 0);
  return out;
}

}  // namespace quenbar::json
