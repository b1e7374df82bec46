/*
 * Checks parsed JSON values against the types a record expects and turns a mismatch into an Error
 * with fixed wording. The number readers test the kind before the range, so a wrong kind is an
 * invalid type and an unfit number an invalid value. ObjectReader collects field callbacks in
 * registration order and runs them only in finish(), which takes the object or the positional
 * path. Targets are filled as reading proceeds, so a failure partway leaves earlier fields already
 * changed.
 */
#include "core/json/record.hpp"

#include <cmath>
#include <stdexcept>

#include "core/json/escape.hpp"
#include "core/json/writer.hpp"

namespace quenbar::json {

namespace {

std::string quoted(const std::string& s) {
  std::string out;
  append_quoted(out, s, Quoting::Message);
  return out;
}

// No single 64-bit type holds both -1 and 18446744073709551615, so the sign picks the accessor.
std::string integer_text(const Value& value) {
  return value.is_negative_integer() ? std::to_string(value.as_int64())
                                     : std::to_string(value.as_uint64());
}

}  // namespace

// Containers are named without their contents, but a string is quoted whole, so the message grows
// with it.
std::string describe(const Value& value) {
  switch (value.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return value.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Integer:
      return "integer `" + integer_text(value) + "`";
    case Kind::Double:
    case Kind::Float32:
      return "floating point `" + format_double(value.as_double()) + "`";
    case Kind::String:
      return "string " + quoted(value.as_string());
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
  }
  return "value";
}

Error invalid_type(const Value& found, std::string_view expected) {
  return Error("invalid type: " + describe(found) + ", expected " + std::string(expected));
}

Error invalid_value(const Value& found, std::string_view expected) {
  return Error("invalid value: " + describe(found) + ", expected " + std::string(expected));
}

Error invalid_length(std::size_t length, std::string_view expected) {
  return Error("invalid length " + std::to_string(length) + ", expected " + std::string(expected));
}

Error missing_field(std::string_view key) {
  return Error("missing field `" + std::string(key) + "`");
}

Error duplicate_field(std::string_view key) {
  return Error("duplicate field `" + std::string(key) + "`");
}

Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected) {
  // Built with append only: GCC 12 at -O3 warns falsely on "literal" + std::string.
  auto quoted = [](std::string& out, std::string_view name) {
    out.append("`").append(name).append("`");
  };
  std::string text = "unknown variant ";
  quoted(text, variant);
  text.append(", ");
  // With no names the text ends early: unknown variant `x`, there are no variants.
  if (expected.empty()) {
    return Error(text.append("there are no variants"));
  }
  text.append("expected ");
  if (expected.size() == 1) {
    quoted(text, expected[0]);
  } else if (expected.size() == 2) {
    quoted(text, expected[0]);
    text.append(" or ");
    quoted(text, expected[1]);
  } else {
    text.append("one of ");
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i > 0) {
        text.append(", ");
      }
      quoted(text, expected[i]);
    }
  }
  return Error(text);
}

void read_bool(const Value& value, bool& out) {
  if (!value.is_bool()) {
    throw invalid_type(value, "a boolean");
  }
  out = value.as_bool();
}

void read_string(const Value& value, std::string& out) {
  if (!value.is_string()) {
    throw invalid_type(value, "a string");
  }
  out = value.as_string();
}

void read_f64(const Value& value, double& out) {
  if (!value.is_number()) {
    throw invalid_type(value, "f64");
  }
  out = value.as_double();
}

void read_f32(const Value& value, float& out) {
  if (!value.is_number()) {
    throw invalid_type(value, "f32");
  }
  if (value.is_integer()) {
    // Straight to float: going through double could round twice.
    out = value.is_negative_integer() ? static_cast<float>(value.as_int64())
                                      : static_cast<float>(value.as_uint64());
  } else {
    out = value.as_float();
  }
  // Beyond the float range the value would turn into infinity, which JSON cannot hold.
  if (std::isinf(out) && std::isfinite(value.as_double())) {
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38. A value already
    // infinite as a double is let through. When this throws, out already holds infinity.
    throw invalid_value(value, "f32");
  }
}

std::uint64_t read_unsigned(const Value& value, std::uint64_t max, std::string_view expected) {
  if (!value.is_integer()) {
    throw invalid_type(value, expected);
  }
  // The sign is tested first, so as_uint64 is asked only of non-negative integers. With max 255,
  // 255 is returned while 256 and -1 are refused; 1.0 has already failed above as a wrong kind.
  if (value.is_negative_integer() || value.as_uint64() > max) {
    throw invalid_value(value, expected);
  }
  return value.as_uint64();
}

std::int64_t read_signed(const Value& value, std::int64_t min, std::int64_t max,
                         std::string_view expected) {
  if (!value.is_integer()) {
    throw invalid_type(value, expected);
  }
  // A negative number can only break min and a non-negative one only max, so each branch checks
  // one bound. For i8, -129 fails here and 128 fails below.
  if (value.is_negative_integer()) {
    const std::int64_t i = value.as_int64();
    if (i < min) {
      throw invalid_value(value, expected);
    }
    return i;
  }
  const std::uint64_t u = value.as_uint64();
  // max must not be negative: the cast would turn -1 into the largest unsigned value and let every
  // number pass.
  if (u > static_cast<std::uint64_t>(max)) {
    throw invalid_value(value, expected);
  }
  return static_cast<std::int64_t>(u);
}

namespace detail {

void throw_sequence_expected(const Value& found) {
  throw invalid_type(found, "a sequence");
}

void throw_map_expected(const Value& found) {
  throw invalid_type(found, "a map");
}

}  // namespace detail

// The match is exact and case-sensitive, and the first equal name wins. read_variant uses the
// index on its own table, so names must keep that table's order.
std::size_t read_variant_index(const Value& value, std::span<const std::string_view> names) {
  if (!value.is_string()) {
    throw invalid_type(value, "variant identifier");
  }
  const std::string& text = value.as_string();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      return i;
    }
  }
  throw unknown_variant(text, names);
}

// ---------------------------------------------------------------- ObjectReader

ObjectReader::ObjectReader(const Value& value, std::string_view struct_name)
    : value_(value), name_(struct_name) {}

// Registration order matters twice: it is the element order of the positional form and the order
// in which absent fields are handled. The callbacks may hold references to their targets, which
// must then live until finish().
ObjectReader& ObjectReader::add(std::string_view key, std::function<void(const Value&)> read,
                                std::function<void()> on_absent, bool array_omissible) {
  fields_.push_back(
      Field{std::string(key), std::move(read), std::move(on_absent), array_omissible});
  return *this;
}

ObjectReader& ObjectReader::custom(std::string_view key, std::function<void(const Value&)> read,
                                   std::function<void()> on_absent) {
  // An absent handler makes the field both optional in an object and omissible at the end of an
  // array.
  const bool omissible = static_cast<bool>(on_absent);
  return add(key, std::move(read), std::move(on_absent), omissible);
}

ObjectReader& ObjectReader::array_omissible() {
  // finish_array() calls on_absent of an omissible field without testing it, so a required field
  // must not be marked. This is a mistake in the calling code, not in the input, hence logic_error
  // rather than Error.
  if (fields_.empty() || !fields_.back().on_absent) {
    throw std::logic_error("array_omissible() needs a field with an absent value");
  }
  fields_.back().array_omissible = true;
  return *this;
}

ObjectReader& ObjectReader::no_array_form() {
  array_form_ = false;
  return *this;
}

void ObjectReader::finish() {
  if (value_.is_object()) {
    finish_object();
  } else if (array_form_ && value_.is_array()) {
    finish_array();
  } else {
    throw invalid_type(value_, "struct " + name_);
  }
}

// Absent fields are handled only after all members were read, so a bad or repeated member is
// reported before a missing one. With a and b required, {"b":1,"b":2} fails on the duplicate b,
// not on the missing a.
void ObjectReader::finish_object() {
  std::vector<bool> seen(fields_.size(), false);
  for (const auto& [key, member] : value_.as_object()) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].key != key) {
        continue;
      }
      // Repeats get here only if the parser kept them; LastWins has already merged them. A
      // repeated unknown key matches no field and is skipped each time.
      if (seen[i]) {
        throw duplicate_field(key);
      }
      seen[i] = true;
      fields_[i].read(member);
      break;
    }
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (seen[i]) {
      continue;
    }
    if (!fields_[i].on_absent) {
      throw missing_field(fields_[i].key);
    }
    fields_[i].on_absent();
  }
}

// Elements fill the fields from the front. With three fields of which only the last is omissible,
// two elements are read and the third field gets its absent value; one element fails at the second
// field with invalid length 1.
void ObjectReader::finish_array() {
  const Value::Array& elements = value_.as_array();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i < elements.size()) {
      fields_[i].read(elements[i]);
    } else if (fields_[i].array_omissible) {
      fields_[i].on_absent();
    } else {
      throw invalid_length(elements.size(), "struct " + name_ + " with " +
                                                std::to_string(fields_.size()) + " elements");
    }
  }
  // Tested after the reads, so a bad element is reported before a surplus one.
  if (elements.size() > fields_.size()) {
    throw invalid_length(elements.size(), "fewer elements in array");
  }
}

}  // namespace quenbar::json
