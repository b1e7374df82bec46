#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quenbar::json {

// A message as an error carries it: what() would end at the first NUL and lose the rest, so
// each NUL is shown as U+FFFD instead. Every error type of the core builds its text with it.
inline std::string error_text(std::string message) {
  for (std::size_t at = message.find('\0'); at != std::string::npos;
       at = message.find('\0', at + 3)) {
    message.replace(at, 1, "\xEF\xBF\xBD");
  }
  return message;
}

// Every failure of the JSON layer; what() is the exact text shown to the user.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(error_text(message)) {}
};

// Text that is not one well-formed JSON value. line and column are 1-based and point at the
// offending byte (0 when unknown).
class ParseError : public Error {
 public:
  ParseError(const std::string& message, std::size_t line, std::size_t column)
      : Error(message), line_(line), column_(column) {}

  std::size_t line() const noexcept { return line_; }
  std::size_t column() const noexcept { return column_; }

 private:
  std::size_t line_;
  std::size_t column_;
};

}  // namespace quenbar::json
