/*
 * Rebuilds a JSON tree recursively so that objects differing only in the order of distinct keys,
 * or in overridden repeats, come out alike.
 */
#include "core/json/free_form.hpp"

#include <algorithm>
#include <map>
#include <string>

namespace quenbar::json {

Value free_form(const Value& value) {
  if (value.is_array()) {
    Value::Array items;
    items.reserve(value.as_array().size());
    for (const Value& item : value.as_array()) {
      items.push_back(free_form(item));
    }
    return Value(std::move(items));
  }
  if (value.is_object()) {
    // Pointers into value are enough here, so the subtree of an overridden repeat is never copied
    // or sorted.
    std::map<std::string, const Value*> last;
    for (const auto& [key, member] : value.as_object()) {
      last.insert_or_assign(key, &member);
    }
    Value::Object members;
    members.reserve(last.size());
    for (const auto& [key, member] : last) {
      members.emplace_back(key, free_form(*member));
    }
    return Value(std::move(members));
  }
  return value;
}

}  // namespace quenbar::json
