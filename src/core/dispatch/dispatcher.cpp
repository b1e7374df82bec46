#include "core/dispatch/dispatcher.hpp"

#include <exception>
#include <stdexcept>
#include <system_error>

#include "core/dispatch/command_error.hpp"
#include "core/json/reader.hpp"
#include "core/json/writer.hpp"

namespace quenbar::dispatch {

Dispatcher::Dispatcher(AppHandle& app, CommandTable table) : app_(app), table_(std::move(table)) {}

void Dispatcher::submit(std::string name, std::string args_json, Reply reply) {
  const Command* command = table_.find(name);
  if (command == nullptr) {
    // Answered from the command thread like every other call, never on the caller's stack.
    command_thread_.post([name = std::move(name), reply = std::move(reply)] {
      reply({false, unknown_command_text(name), ErrorKind::UnknownCommand});
    });
    return;
  }
  TaskQueue& queue = command->mode == Mode::Sync ? command_thread_ : workers_;
  queue.post([this, command, args_json = std::move(args_json), reply = std::move(reply)] {
    reply(run(*command, args_json));
  });
}

Dispatcher::Answer Dispatcher::run_now(std::string_view name, std::string_view args_json) {
  const Command* command = table_.find(name);
  if (command == nullptr) {
    return {false, unknown_command_text(name), ErrorKind::UnknownCommand};
  }
  return run(*command, args_json);
}

Dispatcher::Answer Dispatcher::run(const Command& command, std::string_view args_json) {
  json::Value args_value;
  json::ByteLists byte_lists{command.byte_lists, {}};
  try {
    // Repeated keys are kept: an argument named twice counts with its later value (Args), while a
    // record inside an argument refuses a key given twice, as it does in the stored file.
    args_value = json::parse(args_json.empty() ? std::string_view("{}") : args_json,
                             json::DuplicateKeys::Keep, byte_lists);
  } catch (const std::exception& error) {
    return {false, invalid_args_text(command.name, error.what()), ErrorKind::InvalidArguments};
  }
  if (!args_value.is_object()) {
    return {false, invalid_args_text(command.name, "the arguments must be a JSON object"),
            ErrorKind::InvalidArguments};
  }
  try {
    Args args(command.name, args_value, &byte_lists);
    args.check_member_names();
    json::Value result = command.handler(args, app_);
    return {true, json::write_compact(result)};
  } catch (const CommandError& error) {
    return {false, error.what(), error.kind()};
  } catch (const std::system_error& error) {
    return task_failure(command, error.what());
  } catch (const std::runtime_error& error) {
    // The typed errors of the core (storage, decoding, analysis) carry their display text.
    return {false, error.what(), error_kind_of(error)};
  } catch (const std::exception& error) {
    // Anything else is a fault of the task itself (allocation, logic), not a command answer.
    return task_failure(command, error.what());
  } catch (...) {
    return task_failure(command, "unknown failure");
  }
}

Dispatcher::Answer Dispatcher::task_failure(const Command& command, std::string_view reason) {
  if (!command.task_failure_prefix.empty()) {
    return {false, task_failure_text(command.task_failure_prefix, reason), ErrorKind::TaskFailed};
  }
  return {false, task_failure_text("command " + command.name + " failed", reason),
          ErrorKind::TaskFailed};
}

}  // namespace quenbar::dispatch
