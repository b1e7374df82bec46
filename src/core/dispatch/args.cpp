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

std::string Args::path(std::string_view key) const {
  std::string path = required<std::string>(key);
  check_path(key, path);
  return path;
}

std::vector<std::string> Args::paths(std::string_view key) const {
  std::vector<std::string> paths = required<std::vector<std::string>>(key);
  for (const std::string& path : paths) {
    check_path(key, path);
  }
  return paths;
}

void Args::check_path(std::string_view key, std::string_view path) const {
  if (path.find('\0') != std::string_view::npos) {
    throw ArgumentError(invalid_text(key, "a path cannot contain the NUL character"));
  }
}

std::vector<std::uint8_t> Args::bytes(std::string_view key) const {
  const json::Value* value = find(key);
  if (value == nullptr) {
    throw ArgumentError(missing_key_text(key));
  }
  if (byte_lists_ != nullptr && value->is_null()) {
    if (const auto list = byte_lists_->lists.find(key); list != byte_lists_->lists.end()) {
      if (!list->second.error.empty()) {
        throw ArgumentError(invalid_text(key, list->second.error));
      }
      return std::move(list->second.bytes);
    }
  }
  return read<std::vector<std::uint8_t>>(key, *value);
}

std::string Args::missing_key_text(std::string_view key) const {
  return "command " + std::string(command_) + " missing required key " + std::string(key);
}

std::string Args::invalid_text(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
         "`: " + std::string(reason);
}

}  // namespace quenbar::dispatch
