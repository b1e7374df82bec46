/*
 * Reads a command's arguments out of one JSON object and reports what it refuses as an
 * ArgumentError. The path readers look a key up with find, refuse NUL characters, then leave a
 * missing or wrongly typed value to the general readers. Byte lists can instead come from a side
 * table, byte_lists_. Checking the member names is a separate pass that no reader here runs.
 */
#include "core/dispatch/args.hpp"

namespace quenbar::dispatch {

const json::Value* Args::find(std::string_view key) const {
  const json::Value* found = nullptr;
  // The loop runs to the end, so of two members with the same name the last wins: 1 then 2 under
  // one key gives 2.
  for (const auto& [name, value] : object_.as_object()) {
    if (name == key) {
      found = &value;
    }
  }
  return found;
}

namespace {

bool holds_nul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

// Whether a NUL sits in a member name anywhere in the value, or, with `texts`, in a text too.
bool holds_nul_within(const json::Value& value, bool texts) {
  // Without `texts` a string passes whatever it holds, while names are still tested at every
  // depth.
  if (value.is_string()) {
    return texts && holds_nul(value.as_string());
  }
  if (value.is_array()) {
    for (const json::Value& item : value.as_array()) {
      if (holds_nul_within(item, texts)) {
        return true;
      }
    }
  } else if (value.is_object()) {
    for (const auto& [name, member] : value.as_object()) {
      if (holds_nul(name) || holds_nul_within(member, texts)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void Args::check_member_names() const {
  for (const auto& [name, value] : object_.as_object()) {
    if (holds_nul(name)) {
      // The name itself cannot be shown: it is cut at the NUL.
      throw ArgumentError(
          ErrorKind::NulCharacter,
          invalid_args_text(command_, "an argument name cannot contain the NUL character"));
    }
    // Only names count here, so a NUL inside a text passes this check. The error gives the outer
    // argument, even when the bad name lies deeper.
    if (holds_nul_within(value, false)) {
      throw ArgumentError(ErrorKind::NulCharacter,
                          invalid_text(name, "a text cannot contain the NUL character"));
    }
  }
}

// A path argument keeps the refusal that names it a path.
std::string Args::path(std::string_view key) const {
  // The check comes before the conversion, so a NUL is refused with the path wording.
  if (const json::Value* value = find(key); value != nullptr && value->is_string()) {
    check_path(key, value->as_string());
  }
  return required<std::string>(key);
}

std::optional<std::string> Args::optional_path(std::string_view key) const {
  if (const json::Value* value = find(key); value != nullptr && value->is_string()) {
    check_path(key, value->as_string());
  }
  return optional<std::string>(key);
}

std::vector<std::string> Args::paths(std::string_view key) const {
  if (const json::Value* value = find(key); value != nullptr && value->is_array()) {
    // Items that are not strings are skipped here and left to the conversion below; one bad path
    // refuses the whole list.
    for (const json::Value& item : value->as_array()) {
      if (item.is_string()) {
        check_path(key, item.as_string());
      }
    }
  }
  return required<std::vector<std::string>>(key);
}

void Args::check_texts(std::string_view key, const json::Value& value) const {
  if (holds_nul_within(value, true)) {
    throw ArgumentError(ErrorKind::NulCharacter,
                        invalid_text(key, "a text cannot contain the NUL character"));
  }
}

void Args::check_path(std::string_view key, std::string_view path) const {
  if (holds_nul(path)) {
    throw ArgumentError(ErrorKind::NulCharacter,
                        invalid_text(key, "a path cannot contain the NUL character"));
  }
}

std::vector<std::uint8_t> Args::bytes(std::string_view key) const {
  const json::Value* value = find(key);
  if (value == nullptr) {
    throw ArgumentError(missing_key_text(key));
  }
  // The side table is used only when the member is present and null; any other value, or a null
  // without an entry, goes to the ordinary reader. A recorded error is thrown before the bytes are
  // touched. The list is given up with std::move, so read each key once.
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
