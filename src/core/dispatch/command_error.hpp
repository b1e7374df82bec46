#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/dispatch/error_kind.hpp"
#include "core/json/error.hpp"

namespace quenbar::dispatch {

// A command's failure: what() is the text the page receives, unchanged, and kind() what the
// page says for it. Handlers throw this (or a type derived from it) for every failure they mean
// to report.
class CommandError : public std::runtime_error {
 public:
  CommandError(ErrorKind kind, const std::string& text)
      : std::runtime_error(json::error_text(text)), kind_(kind) {}

  [[nodiscard]] ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
};

// An argument that is missing or cannot be read; the command was not called.
class ArgumentError : public CommandError {
 public:
  explicit ArgumentError(const std::string& text)
      : CommandError(ErrorKind::InvalidArguments, text) {}
  ArgumentError(ErrorKind kind, const std::string& text) : CommandError(kind, text) {}
};

// The texts of a refused invocation, shared by every bridge to the dispatcher.
std::string unknown_command_text(std::string_view name);
std::string invalid_args_text(std::string_view command, std::string_view reason);

// "{prefix}: {reason}": an asynchronous task's failure that is none of its own answers.
std::string task_failure_text(std::string_view prefix, std::string_view reason);

// Runs a task body: a CommandError and the task's own error types (Own...) pass unchanged;
// any other exception becomes the CommandError "{prefix}: {reason}".
template <class... Own, class Fn>
auto run_task(std::string_view prefix, Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const CommandError&) {
    throw;
  } catch (const std::exception& error) {
    if ((... || (dynamic_cast<const Own*>(&error) != nullptr))) {
      throw;
    }
    throw CommandError(ErrorKind::TaskFailed, task_failure_text(prefix, error.what()));
  }
}

}  // namespace quenbar::dispatch
