#pragma once

#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace quenbar::storage {

// The file the user is working on.
struct CurrentSession {
  std::optional<std::string> active_path;

  friend bool operator==(const CurrentSession&, const CurrentSession&) = default;
};

// A missing activePath reads as null; the key is always written.
inline auto json_record(json::Tag<CurrentSession>) {
  return json::record("CurrentSession", json::optional("activePath", &CurrentSession::active_path));
}

}  // namespace quenbar::storage
