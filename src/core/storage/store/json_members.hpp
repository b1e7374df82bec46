#pragma once

#include <string>
#include <string_view>

#include "core/json/value.hpp"

// Small helpers for changing records that are still carried as JSON values.
namespace quenbar::storage::members {

// The member's value when this is an object that has it, else nullptr.
inline json::Value* find(json::Value& object, std::string_view key) {
  return object.is_object() ? object.find(key) : nullptr;
}
inline const json::Value* find(const json::Value& object, std::string_view key) {
  return object.is_object() ? object.find(key) : nullptr;
}

// The member's string, or nullptr when it is absent or not a string.
inline const std::string* find_string(const json::Value& object, std::string_view key) {
  const json::Value* value = find(object, key);
  return value != nullptr && value->is_string() ? &value->as_string() : nullptr;
}

// True when the member is there and not null.
inline bool is_set(const json::Value& object, std::string_view key) {
  const json::Value* value = find(object, key);
  return value != nullptr && !value->is_null();
}

// Replaces the first member with this key in place, or appends it.
inline void put(json::Value& object, std::string_view key, json::Value value) {
  if (json::Value* existing = object.find(key)) {
    *existing = std::move(value);
  } else {
    object.set(std::string(key), std::move(value));
  }
}

}  // namespace quenbar::storage::members
