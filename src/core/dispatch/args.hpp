#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatch/command_error.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/value.hpp"

namespace quenbar::dispatch {

// The argument object of one invocation. Each argument is looked up by its camelCase key
// and read with the same rules as a stored record, so a refused value names the key and
// the reader's reason.
class Args {
 public:
  Args(std::string_view command, const json::Value& object, json::ByteLists* byte_lists = nullptr)
      : command_(command), object_(object), byte_lists_(byte_lists) {}

  template <class T>
  T required(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) {
      throw ArgumentError(missing_key_text(key));
    }
    return read<T>(key, *value);
  }

  // A missing key and null both give no value.
  template <class T>
  std::optional<T> optional(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr || value->is_null()) {
      return std::nullopt;
    }
    return read<T>(key, *value);
  }

  // A required path (or list of paths). A path holding the NUL character is refused: the
  // system would stop reading it there and act on another file than the one checked and kept.
  std::string path(std::string_view key) const;
  std::vector<std::string> paths(std::string_view key) const;
  // An optional path: a missing key and null both give none.
  std::optional<std::string> optional_path(std::string_view key) const;
  // Refuses a path read from inside the argument `key` (a record's member) as path() does.
  void check_path(std::string_view key, std::string_view path) const;

  // A required list of bytes (integers 0 to 255). A list the dispatcher read as bytes is moved
  // out, so it can be taken once.
  std::vector<std::uint8_t> bytes(std::string_view key) const;

  // Refuses arguments with a member name holding the NUL character anywhere, also in members
  // the command never reads: a name cut short there could be read as another one later on.
  // Run before the command looks at any argument.
  void check_member_names() const;

  std::string_view command() const { return command_; }

  std::string missing_key_text(std::string_view key) const;
  std::string invalid_text(std::string_view key, std::string_view reason) const;

 private:
  // The last member with the key: an argument given twice counts with its later value.
  const json::Value* find(std::string_view key) const;

  // Every text inside an argument, a member name included, is refused when it holds the NUL
  // character: stored, it would cut the text short for whatever reads it later; sent on (in an
  // address, a file name), it would reach another place than the one checked.
  template <class T>
  T read(std::string_view key, const json::Value& value) const {
    check_texts(key, value);
    try {
      return json::read<T>(value);
    } catch (const json::Error& error) {
      throw ArgumentError(invalid_text(key, error.what()));
    }
  }
  void check_texts(std::string_view key, const json::Value& value) const;

  std::string_view command_;
  const json::Value& object_;
  json::ByteLists* byte_lists_;
};

}  // namespace quenbar::dispatch
