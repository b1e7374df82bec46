#pragma once

#include <stdexcept>
#include <string>

namespace quenbar::audio::decode {

enum class AudioInspectErrorKind {
  EmptyPath,
  UnsupportedExtension,
  FileUnavailable,
  NotAFile,
  Corrupted,
  Unsupported,
  Io,
};

// Why an inspection failed; what() is the text the user sees.
class AudioInspectError : public std::runtime_error {
 public:
  using Kind = AudioInspectErrorKind;

  // detail: the extension, the trimmed path, the message or the system's error text.
  AudioInspectError(Kind kind, std::string detail);

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

 private:
  Kind kind_;
  std::string detail_;
};

}  // namespace quenbar::audio::decode
