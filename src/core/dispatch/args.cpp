#include "core/dispatch/args.hpp"

namespace quenbar::dispatch {

const json::Value* Args::find(std::string_view key) const {
  const json::Value* found = nullptr;
  for (const auto& [name, value] : object_.as_object()) {
    if (name == key) {
      found = &value;
    }
  }
  return found;
}

std::string Args::missing_key_text(std::string_view key) const {
  return "command " + std::string(command_) + " missing required key " + std::string(key);
}

std::string Args::invalid_text(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
         "`: " + std::string(reason);
}

}  // namespace quenbar::dispatch
