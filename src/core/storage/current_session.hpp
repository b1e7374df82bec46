#pragma once

#include <optional>
#include <string>

#include "core/json/value.hpp"

namespace quenbar::storage {

// The file the user is working on.
struct CurrentSession {
  std::optional<std::string> active_path;

  friend bool operator==(const CurrentSession&, const CurrentSession&) = default;
};

// A missing activePath reads as null; the key is always written.
void from_json(const json::Value& value, CurrentSession& out);
json::Value to_json(const CurrentSession& session);

}  // namespace quenbar::storage
