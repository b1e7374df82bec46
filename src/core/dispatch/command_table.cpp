/*
 * Keeps commands in buckets indexed by name length, so registering and looking up search one
 * bucket and compare full names there. A bad registration throws, while a lookup that cannot match
 * gives nullptr.
 */
#include "core/dispatch/command_table.hpp"

#include <stdexcept>

namespace quenbar::dispatch {

Command& CommandTable::add(std::string name, Mode mode, Handler handler,
                           std::string task_failure_prefix) {
  if (name.empty() || name.size() > kMaxNameLength) {
    throw std::logic_error("command name length out of range: " + name);
  }
  if (find(name) != nullptr) {
    throw std::logic_error("command registered twice: " + name);
  }
  auto& bucket = by_length_[name.size()];
  bucket.push_back(
      Command{std::move(name), mode, std::move(handler), std::move(task_failure_prefix), {}});
  // Good until the next add to this bucket, which may move its commands.
  return bucket.back();
}

const Command* CommandTable::find(std::string_view name) const {
  // Keeps the index inside by_length_: 64 is its last slot, so 65 bytes find nothing.
  if (name.empty() || name.size() > kMaxNameLength) {
    return nullptr;
  }
  for (const Command& command : by_length_[name.size()]) {
    if (command.name == name) {
      return &command;
    }
  }
  return nullptr;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> result;
  for (const auto& bucket : by_length_) {
    for (const Command& command : bucket) {
      result.push_back(command.name);
    }
  }
  return result;
}

}  // namespace quenbar::dispatch
