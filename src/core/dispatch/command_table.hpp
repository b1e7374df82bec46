#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/args.hpp"
#include "core/json/value.hpp"

namespace quenbar::dispatch {

// Synchronous commands run one at a time in arrival order; asynchronous ones run on the
// worker pool, where they may block on file and audio work.
enum class Mode { Sync, Async };

using Handler = std::function<json::Value(const Args&, AppHandle&)>;

struct Command {
  std::string name;
  Mode mode;
  Handler handler;
  // For asynchronous commands: the prefix of "{prefix}: {reason}" when the task itself fails
  // (an exception that is not a CommandError), e.g. "Audio analysis task failed".
  std::string task_failure_prefix;
  // Top-level arguments that are lists of bytes, read without a JSON value per element
  // (Args::bytes).
  std::vector<std::string> byte_lists;
};

// The fixed table from command name to handler. Lookup is by exact byte equality; the
// name's length picks the few candidates, so a lookup allocates nothing.
class CommandTable {
 public:
  Command& add(std::string name, Mode mode, Handler handler, std::string task_failure_prefix = {});
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  static constexpr std::size_t kMaxNameLength = 64;
  std::vector<Command> by_length_[kMaxNameLength + 1];
};

}  // namespace quenbar::dispatch
