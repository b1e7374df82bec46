/*
 * Gives checked access to the variant behind a JSON value, and extends and compares such values.
 * kind() folds the variant's alternatives into the public kinds, the accessors return what is held
 * or throw through wrong_kind, and push_back and set rely on those accessors to refuse a value of
 * another kind. The integer accessors and equality depend on the constructors' split of integers
 * between int64 and uint64.
 */
#include "core/json/value.hpp"

#include <limits>

namespace quenbar::json {

namespace {

[[noreturn]] void wrong_kind(const char* wanted) {
  throw Error(std::string("JSON value is not ") + wanted);
}

}  // namespace

// The case numbers are positions in the declaration of data_, so reordering its alternatives means
// changing this switch and the one in as_double.
Kind Value::kind() const noexcept {
  switch (data_.index()) {
    case 0:
      return Kind::Null;
    case 1:
      return Kind::Bool;
    case 2:
    case 3:
      return Kind::Integer;
    case 4:
      return Kind::Double;
    case 5:
      return Kind::Float32;
    case 6:
      return Kind::String;
    case 7:
      return Kind::Array;
    default:
      return Kind::Object;
  }
}

bool Value::as_bool() const {
  if (const bool* b = std::get_if<bool>(&data_)) {
    return *b;
  }
  wrong_kind("a boolean");
}

// A value above INT64_MAX sits in the uint64 alternative and so ends in the error without a range
// check.
std::int64_t Value::as_int64() const {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&data_)) {
    return *i;
  }
  wrong_kind("an integer within the int64 range");
}

// Both alternatives are tried because 5 is stored as int64 even when built from an unsigned type;
// -1 throws.
std::uint64_t Value::as_uint64() const {
  if (const std::uint64_t* u = std::get_if<std::uint64_t>(&data_)) {
    return *u;
  }
  if (const std::int64_t* i = std::get_if<std::int64_t>(&data_); i != nullptr && *i >= 0) {
    return static_cast<std::uint64_t>(*i);
  }
  wrong_kind("a non-negative integer");
}

// Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
double Value::as_double() const {
  switch (data_.index()) {
    case 2:
      return static_cast<double>(std::get<std::int64_t>(data_));
    case 3:
      return static_cast<double>(std::get<std::uint64_t>(data_));
    case 4:
      return std::get<double>(data_);
    case 5:
      return static_cast<double>(std::get<float>(data_));
    default:
      wrong_kind("a number");
  }
}

float Value::as_float() const {
  if (const float* f = std::get_if<float>(&data_)) {
    return *f;
  }
  return static_cast<float>(as_double());
}

const std::string& Value::as_string() const {
  if (const std::string* s = std::get_if<std::string>(&data_)) {
    return *s;
  }
  wrong_kind("a string");
}

const Value::Array& Value::as_array() const {
  if (const Array* a = std::get_if<Array>(&data_)) {
    return *a;
  }
  wrong_kind("an array");
}

Value::Array& Value::as_array() {
  if (Array* a = std::get_if<Array>(&data_)) {
    return *a;
  }
  wrong_kind("an array");
}

const Value::Object& Value::as_object() const {
  if (const Object* o = std::get_if<Object>(&data_)) {
    return *o;
  }
  wrong_kind("an object");
}

Value::Object& Value::as_object() {
  if (Object* o = std::get_if<Object>(&data_)) {
    return *o;
  }
  wrong_kind("an object");
}

// The pointer aims into the member vector, so a later set() on this object may leave it dangling.
const Value* Value::find(std::string_view key) const noexcept {
  if (const Object* o = std::get_if<Object>(&data_)) {
    for (const Member& member : *o) {
      if (member.first == key) {
        return &member.second;
      }
    }
  }
  return nullptr;
}

Value* Value::find(std::string_view key) noexcept {
  return const_cast<Value*>(static_cast<const Value&>(*this).find(key));
}

void Value::push_back(Value v) {
  // Only null converts; any other value that is not an array throws in as_array and stays as it
  // was.
  if (is_null()) {
    data_ = Array{};
  }
  as_array().push_back(std::move(v));
}

Value& Value::set(std::string key, Value v) {
  if (is_null()) {
    data_ = Object{};
  }
  // A repeated key goes behind the old one, and find keeps returning the older.
  as_object().emplace_back(std::move(key), std::move(v));
  return *this;
}

bool operator==(const Value& a, const Value& b) noexcept {
  const Kind kind = a.kind();
  // Tested before the kinds are compared, so that 0.5 as Double equals 0.5 as Float32. Integer 1
  // and Double 1.0 stay unequal, and NaN equals nothing.
  if (a.is_floating() && b.is_floating()) {
    return a.as_double() == b.as_double();
  }
  if (kind != b.kind()) {
    return false;
  }
  switch (kind) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return a.as_bool() == b.as_bool();
    case Kind::Integer:
      // int64 holds every negative value and uint64 only values above INT64_MAX, so equal
      // integers always sit in the same alternative.
      return a.data_ == b.data_;
    case Kind::String:
      return a.as_string() == b.as_string();
    case Kind::Array:
      return a.as_array() == b.as_array();
    case Kind::Object:
      // Member order counts: the same pairs in another order compare unequal.
      return a.as_object() == b.as_object();
    default:
      return false;
  }
}

}  // namespace quenbar::json
