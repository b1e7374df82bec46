/*
 * Turns JSON values into text, compact or indented, by appending to one string. write_value
 * recurses through a Value and hands scalars to the number and string helpers, while line_break
 * supplies the indentation. The functions in the text namespace expose the same helpers to the
 * typed record writer, which is how both routes share one format. Where a Fidelity is passed, it
 * is cleared as soon as something is written that would not read back the same; a null pointer
 * turns that tracking off.
 */
#include "core/json/writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "core/json/escape.hpp"

namespace quenbar::json {

namespace {

// Lays out the shortest round-trip digits in the common JSON style: plain decimal with ".0" on
// whole values while 10^(kk-1) <= |value| < 10^kk has min_kk < kk <= max_digits, exponent form
// otherwise ("1e16", "1.5e-7"). Appends to out.
template <class F>
void append_number(std::string& out, F value, int max_digits, int min_kk) {
  // JSON has no spelling for infinity or NaN. Callers that track fidelity test for this
  // themselves, since nothing is reported from here.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[64];
  char* at = text;
  // signbit also catches negative zero, which a comparison with 0 would miss, so -0.0 is written
  // as "-0.0". From here on the value is non-negative.
  if (std::signbit(value)) {
    *at++ = '-';
    value = -value;
  }
  if (value == F(0)) {
    std::memcpy(at, "0.0", 3);
    out.append(text, static_cast<std::size_t>(at + 3 - text));
    return;
  }
  char scientific[48];
  // Without a precision argument to_chars gives the fewest digits that still read back as the same
  // F, at most 17 for a double, so the buffers here have room to spare.
  const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific);
  // "d.ddde±xx": the digits without the point, then the exponent.
  char digits[24];
  int length = 0;
  const char* p = scientific;
  for (; *p != 'e'; ++p) {
    if (*p != '.') {
      digits[length++] = *p;
    }
  }
  ++p;
  const bool negative_exponent = *p == '-';
  // from_chars refuses a leading plus sign, so the sign is stepped over by hand and applied
  // afterwards.
  if (*p == '-' || *p == '+') {
    ++p;
  }
  int exponent = 0;
  std::from_chars(p, result.ptr, exponent);
  if (negative_exponent) {
    exponent = -exponent;
  }

  const auto put = [&](const char* from, int count) {
    std::memcpy(at, from, static_cast<std::size_t>(count));
    at += count;
  };
  const auto fill = [&](char c, int count) {
    std::memset(at, c, static_cast<std::size_t>(count));
    at += count;
  };
  // For 1234.5 the digits are 12345 and the exponent 3, so kk is 4 (digits before the point) and k
  // is -1 (one digit after it).
  const int kk = exponent + 1;  // 10^(kk-1) <= value < 10^kk
  const int k = kk - length;    // value = digits * 10^k
  if (k >= 0 && kk <= max_digits) {
    // Whole value: 1200 has digits 12, kk 4 and k 2, giving "12", "00" and ".0".
    put(digits, length);
    fill('0', k);
    put(".0", 2);
  } else if (kk > 0 && kk <= max_digits) {
    // The point falls inside the digits: 12345 with kk 4 splits into "1234", "." and "5".
    put(digits, kk);
    *at++ = '.';
    put(digits + kk, length - kk);
  } else if (kk > min_kk && kk <= 0) {
    // Small value: 0.00015 has digits 15 and kk -3, so three zeros follow "0." before the digits.
    put("0.", 2);
    fill('0', -kk);
    put(digits, length);
  } else {
    *at++ = digits[0];
    // A single digit gets no point, hence "1e16" but "1.5e-7". The integer to_chars below adds
    // neither a plus sign nor padding.
    if (length > 1) {
      *at++ = '.';
      put(digits + 1, length - 1);
    }
    *at++ = 'e';
    at = std::to_chars(at, text + sizeof text, kk - 1).ptr;
  }
  out.append(text, static_cast<std::size_t>(at - text));
}

// Plain decimals run from 0.00001 up to just below 1e16: 1e15 is written out in full, while 1e16
// and 0.000001 take the exponent form.
void append_double(std::string& out, double value) {
  append_number(out, value, 16, -5);
}

// The window differs from that of doubles: 0.000001 is still plain, and the exponent form starts
// at 1e13.
void append_float(std::string& out, float value) {
  append_number(out, value, 13, -6);
}

// Containers nested this deep are near what the reader refuses (128 levels).
constexpr int kDeepNesting = 100;

// Exactness is only ever cleared, so one lost detail marks the whole text whatever is written
// after it.
void lose_exactness(text::Fidelity* fidelity) {
  if (fidelity != nullptr) {
    fidelity->exact = false;
  }
}

void write_string(std::string& out, std::string_view s, text::Fidelity* fidelity) {
  if (!append_quoted(out, s, Quoting::Json)) {
    lose_exactness(fidelity);
  }
}

// The sign decides the accessor: as_uint64 throws on a negative value and as_int64 on one above
// INT64_MAX. The longest result in either range has 20 characters, and no terminator is needed.
void write_integer(std::string& out, const Value& value) {
  char buffer[24];
  const auto result = value.is_negative_integer()
                          ? std::to_chars(buffer, buffer + sizeof buffer, value.as_int64())
                          : std::to_chars(buffer, buffer + sizeof buffer, value.as_uint64());
  out.append(buffer, result.ptr);
}

// ",\n" and the indentation of the deepest level written from one copy.
constexpr std::size_t kBreakLevels = 64;
// Built at compile time as a comma, a newline and 128 spaces, so that an ordinary line break is a
// single append.
constexpr auto kBreak = [] {
  std::array<char, 2 + 2 * kBreakLevels> text{};
  text.fill(' ');
  text[0] = ',';
  text[1] = '\n';
  return text;
}();

// Without a comma the copy starts one character later: indent 2 then takes 5 characters, the
// newline and four spaces. Levels above kBreakLevels are assembled piece by piece, because the
// shared text has no more spaces to copy. indent must not be negative, as it is converted to an
// unsigned level.
void line_break(std::string& out, int indent, bool comma) {
  const auto level = static_cast<std::size_t>(indent);
  if (level > kBreakLevels) {
    if (comma) {
      out.push_back(',');
    }
    out.push_back('\n');
    out.append(level * 2, ' ');
    return;
  }
  const std::size_t skip = comma ? 0 : 1;
  out.append(kBreak.data() + skip, 2 + level * 2 - skip);
}

void newline(std::string& out, int indent) {
  line_break(out, indent, false);
}

// Whether the reader gives these members back in this order: it keeps the last of repeated
// keys and free-form values are read with their keys in byte order.
bool keys_in_order(const Value::Object& members) {
  for (std::size_t i = 1; i < members.size(); ++i) {
    // The comparison is strict, so two equal neighbouring keys fail as well as a descending pair.
    // Objects with no member or one member pass.
    if (!(members[i - 1].first < members[i].first)) {
      return false;
    }
  }
  return true;
}

// indent < 0: compact.
void write_value(std::string& out, const Value& value, int indent, text::Fidelity* fidelity) {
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
      if (!std::isfinite(value.as_double())) {
        lose_exactness(fidelity);
      }
      append_double(out, value.as_double());
      break;
    case Kind::Float32:
      lose_exactness(fidelity);  // it reads back as a Double
      append_float(out, value.as_float());
      break;
    case Kind::String:
      write_string(out, value.as_string(), fidelity);
      break;
    case Kind::Array: {
      const Value::Array& items = value.as_array();
      // In pretty form indent doubles as the nesting depth. Compact writing stays at -1
      // throughout, so this test does not fire there.
      if (indent >= kDeepNesting) {
        lose_exactness(fidelity);
      }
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
        write_value(out, item, pretty ? indent + 1 : -1, fidelity);
      }
      // Only a non-empty array puts its closing bracket on a line of its own; an empty one stays
      // "[]".
      if (pretty && !items.empty()) {
        newline(out, indent);
      }
      out.push_back(']');
      break;
    }
    case Kind::Object: {
      const Value::Object& members = value.as_object();
      // Comparing the keys walks all members, so it is done only for a caller that asked about
      // fidelity.
      if (indent >= kDeepNesting || (fidelity != nullptr && !keys_in_order(members))) {
        lose_exactness(fidelity);
      }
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
        write_string(out, key, fidelity);
        out += pretty ? ": " : ":";
        // The child goes one level deeper, or stays at -1 so that the whole subtree remains
        // compact.
        write_value(out, member, pretty ? indent + 1 : -1, fidelity);
      }
      if (pretty && !members.empty()) {
        newline(out, indent);
      }
      out.push_back('}');
      break;
    }
  }
}

// At least the length of the compact text of `value` whenever no string needs an escape (the
// usual case), so that a long answer is written into one buffer: growing it step by step
// copies the text again at each step and touches fresh pages every time.
std::size_t compact_length_estimate(const Value& value) {
  constexpr std::size_t kLongestNumber = 25;  // sign, 17 digits, point, exponent
  switch (value.kind()) {
    case Kind::Null:
    case Kind::Bool:
      // Five characters cover "false", the longest of these words.
      return 5;
    case Kind::Integer:
    case Kind::Double:
    case Kind::Float32:
      return kLongestNumber;
    case Kind::String:
      return value.as_string().size() + 2;
    case Kind::Array: {
      std::size_t length = 2;
      for (const Value& item : value.as_array()) {
        // One extra character for the comma. [1,true] is estimated at 2 + 26 + 6 = 34 for 8
        // characters of text.
        length += compact_length_estimate(item) + 1;
      }
      return length;
    }
    case Kind::Object: {
      std::size_t length = 2;
      for (const auto& [key, member] : value.as_object()) {
        // The 4 stands for the key's two quotes, the colon and the comma.
        length += key.size() + 4 + compact_length_estimate(member);
      }
      return length;
    }
  }
  return 0;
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

void append_value(std::string& out, const Value& value, int indent, Fidelity* fidelity) {
  write_value(out, value, indent, fidelity);
}

void append_string(std::string& out, std::string_view s, Fidelity* fidelity) {
  write_string(out, s, fidelity);
}

void append_double(std::string& out, double value, Fidelity* fidelity) {
  if (!std::isfinite(value)) {
    lose_exactness(fidelity);
  }
  // The qualified name reaches the two-argument formatter above, which the overload in this
  // namespace hides.
  quenbar::json::append_double(out, value);
}

void append_float(std::string& out, float value, Fidelity* fidelity) {
  // A finite float keeps its exactness here, unlike a Float32 in write_value: the typed caller
  // knows the member is a float.
  if (!std::isfinite(value)) {
    lose_exactness(fidelity);
  }
  quenbar::json::append_float(out, value);
}

void append_integer(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void append_integer(std::string& out, std::uint64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void append_newline(std::string& out, int indent) {
  newline(out, indent);
}

void append_comma_newline(std::string& out, int indent) {
  line_break(out, indent, true);
}

// Short keys of printable ASCII are assembled with quotes, colon and space in a local buffer and
// appended at once: a 2-character key makes 6 characters. Keys over 60 bytes, or with a quote,
// backslash, control or non-ASCII byte, take the escaping path. Nothing about the key is reported
// to a Fidelity.
void append_member_key(std::string& out, std::string_view key) {
  char text[64];
  const bool plain =
      key.size() + 4 <= sizeof text && std::all_of(key.begin(), key.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
      });
  if (!plain) {
    write_string(out, key, nullptr);
    out += ": ";
    return;
  }
  text[0] = '"';
  std::memcpy(text + 1, key.data(), key.size());
  std::memcpy(text + 1 + key.size(), "\": ", 3);
  out.append(text, key.size() + 4);
}

}  // namespace text

std::string write_compact(const Value& value) {
  std::string out;
  // An estimate that falls short, as heavy escaping can cause, only costs a reallocation.
  out.reserve(compact_length_estimate(value));
  write_value(out, value, -1, nullptr);
  return out;
}

std::string write_pretty(const Value& value) {
  std::string out;
  // No reservation here, since the estimate leaves out line breaks and indentation.
  write_value(out, value, 0, nullptr);
  return out;
}

}  // namespace quenbar::json
