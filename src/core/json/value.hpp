#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/error.hpp"

namespace quenbar::json {

enum class Kind { Null, Bool, Integer, Double, Float32, String, Array, Object };

// An ordered JSON value. Integers keep their exact value (the whole int64 and uint64 ranges);
// numbers written with a fraction or exponent are Double. Float32 exists only for writing
// 32-bit float members in their own shortest form. Objects keep their members in document
// (or insertion) order and keep duplicate keys, so record readers can report them.
class Value {
 public:
  using Array = std::vector<Value>;
  using Member = std::pair<std::string, Value>;
  using Object = std::vector<Member>;

  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}
  Value(bool b) noexcept : data_(b) {}
  // Any integer type except bool and the character types.
  template <class I,
            std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                 !std::is_same_v<I, char> && !std::is_same_v<I, char8_t> &&
                                 !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t> &&
                                 !std::is_same_v<I, wchar_t>,
                             int> = 0>
  Value(I i) noexcept {
    if constexpr (std::is_signed_v<I>) {
      data_ = static_cast<std::int64_t>(i);
    } else {
      set_unsigned(static_cast<std::uint64_t>(i));
    }
  }
  Value(double d) noexcept : data_(d) {}
  Value(float f) noexcept : data_(f) {}
  Value(std::string s) noexcept : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) noexcept : data_(std::move(a)) {}
  Value(Object o) noexcept : data_(std::move(o)) {}

  static Value array() { return Value(Array{}); }
  static Value array(std::initializer_list<Value> items) { return Value(Array(items)); }
  static Value object() { return Value(Object{}); }

  Kind kind() const noexcept;
  bool is_null() const noexcept { return kind() == Kind::Null; }
  bool is_bool() const noexcept { return kind() == Kind::Bool; }
  bool is_integer() const noexcept { return kind() == Kind::Integer; }
  // Double or Float32.
  bool is_floating() const noexcept { return kind() == Kind::Double || kind() == Kind::Float32; }
  bool is_number() const noexcept { return is_integer() || is_floating(); }
  bool is_string() const noexcept { return kind() == Kind::String; }
  bool is_array() const noexcept { return kind() == Kind::Array; }
  bool is_object() const noexcept { return kind() == Kind::Object; }

  // Integer details: a negative integer always fits int64; a non-negative one always fits uint64.
  bool is_negative_integer() const noexcept {
    return std::holds_alternative<std::int64_t>(data_) && std::get<std::int64_t>(data_) < 0;
  }

  // Accessors throw json::Error when the kind does not match (a programming error).
  bool as_bool() const;
  std::int64_t as_int64() const;    // Integer within the int64 range
  std::uint64_t as_uint64() const;  // Integer >= 0
  double as_double() const;         // any number, converted
  float as_float() const;           // Float32 exactly; other numbers converted
  const std::string& as_string() const;
  const Array& as_array() const;
  Array& as_array();
  const Object& as_object() const;
  Object& as_object();

  // First member with this key, or nullptr (also when this is not an object).
  const Value* find(std::string_view key) const noexcept;
  Value* find(std::string_view key) noexcept;

  // Appends an element; a null value becomes an empty array first.
  void push_back(Value v);
  // Appends a member (no check for an existing key: records are written in declared order).
  // A null value becomes an empty object first. Returns *this for chaining.
  Value& set(std::string key, Value v);

  // Structural equality; integers compare by value, Double and Float32 by their double value.
  friend bool operator==(const Value& a, const Value& b) noexcept;

 private:
  void set_unsigned(std::uint64_t u) noexcept {
    if (u <= static_cast<std::uint64_t>(INT64_MAX)) {
      data_ = static_cast<std::int64_t>(u);
    } else {
      data_ = u;
    }
  }

  // uint64_t holds only values above INT64_MAX.
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, float, std::string, Array,
               Object>
      data_;
};

}  // namespace quenbar::json
