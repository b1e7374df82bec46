/*
 * Builds the texts of refused and failed invocations by plain joining: the pieces go in unescaped,
 * and a NUL stays until a CommandError is built from the text.
 */
#include "core/dispatch/command_error.hpp"

namespace quenbar::dispatch {

std::string unknown_command_text(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

std::string invalid_args_text(std::string_view command, std::string_view reason) {
  return "invalid args for command `" + std::string(command) + "`: " + std::string(reason);
}

std::string task_failure_text(std::string_view prefix, std::string_view reason) {
  return std::string(prefix) + ": " + std::string(reason);
}

}  // namespace quenbar::dispatch
