#pragma once

#include <string>

namespace quenbar::commands {

// A stored-data failure becomes the command's error text: its display text, unchanged.
template <class Error>
std::string command_error(const Error& error) {
  return error.what();
}

}  // namespace quenbar::commands
