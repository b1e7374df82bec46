#include "core/dispatch/args.hpp"

namespace quenbar::dispatch {

std::string Args::missing_key_text(std::string_view key) const {
  return "command " + std::string(command_) + " missing required key " + std::string(key);
}

std::string Args::invalid_text(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
         "`: " + std::string(reason);
}

}  // namespace quenbar::dispatch
