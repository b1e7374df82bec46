#pragma once

#include <exception>
#include <string>
#include <utility>

namespace quenbar::audio::formats {

// A failure met while reading a file's contents, before a reader family words it: each
// family (inspection, whole-file decoding, analysis) turns it into its own error type with
// its own texts.
class ReadFault : public std::exception {
 public:
  enum class Kind { Corrupted, Unsupported, Io, Cancelled, NotAFile };

  ReadFault(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // The message (Corrupted, Unsupported), the system's error text (Io) or the path
  // (NotAFile).
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  std::string message_;
};

[[noreturn]] inline void fail_corrupted(std::string message) {
  throw ReadFault(ReadFault::Kind::Corrupted, std::move(message));
}

[[noreturn]] inline void fail_unsupported(std::string message) {
  throw ReadFault(ReadFault::Kind::Unsupported, std::move(message));
}

[[noreturn]] inline void fail_not_a_file(std::string path) {
  throw ReadFault(ReadFault::Kind::NotAFile, std::move(path));
}

[[noreturn]] inline void fail_cancelled() {
  throw ReadFault(ReadFault::Kind::Cancelled, {});
}

// The operating system's text for an errno value.
std::string system_error_text(int error_number);

[[noreturn]] void fail_io(int error_number);

}  // namespace quenbar::audio::formats
