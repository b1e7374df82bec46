#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/audio/formats/common/audio_error.hpp"

namespace quenbar::audio::formats {

// A failure met while reading a file's contents, before a reader family words it: each
// family (inspection, whole-file decoding, analysis) turns it into its own error type with
// its own texts (with_read_faults below).
class ReadFault : public std::exception {
 public:
  // Corrupted, Unsupported, Io, NotAFile or Cancelled.
  using Kind = FailureKind;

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

// The path opened is no regular file (a FIFO, a device or a folder put in its place).
[[noreturn]] inline void fail_not_a_file(std::string path) {
  throw ReadFault(ReadFault::Kind::NotAFile, std::move(path));
}

[[noreturn]] inline void fail_cancelled() {
  throw ReadFault(ReadFault::Kind::Cancelled, {});
}

// The operating system's text for an errno value.
std::string system_error_text(int error_number);

[[noreturn]] void fail_io(int error_number);

// Runs a reader, wording its read faults as the errors of Error's family.
template <class Error, class Fn>
auto with_read_faults(Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const ReadFault& fault) {
    throw Error(family_kind(Error::kFamily, fault.kind()), fault.message());
  }
}

}  // namespace quenbar::audio::formats
