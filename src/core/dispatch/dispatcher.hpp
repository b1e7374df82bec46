#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/dispatch/error_kind.hpp"
#include "core/dispatch/task_queue.hpp"

namespace quenbar::dispatch {

// One answer to one invocation: ok with the compact JSON of the value, or not ok with the
// error text and its kind.
struct Answer {
  bool ok = false;
  std::string text;
  ErrorKind kind = ErrorKind::TaskFailed;  // read only when not ok
};

// Called exactly once, from a dispatcher thread (never the caller's).
using Reply = std::function<void(Answer answer)>;

// The core's side of the command bridge. Synchronous commands run one at a time in arrival
// order on the command thread; asynchronous ones run on the worker pool. Nothing here
// touches a window, so every command is callable without one.
class Dispatcher {
 public:
  Dispatcher(AppHandle& app, CommandTable table);

  // Answers through reply; an unknown name is refused with a text naming the command.
  void submit(std::string name, std::string args_json, Reply reply);

  // Runs one invocation on the calling thread (tests and quenbar-invoke).
  using Answer = dispatch::Answer;
  Answer run_now(std::string_view name, std::string_view args_json);

  const CommandTable& table() const { return table_; }

 private:
  Answer run(const Command& command, std::string_view args_json);
  static Answer task_failure(const Command& command, std::string_view reason);

  AppHandle& app_;
  CommandTable table_;
  TaskQueue command_thread_{1};
  TaskQueue workers_{4};
};

}  // namespace quenbar::dispatch
