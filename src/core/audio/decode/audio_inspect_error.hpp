#pragma once

#include <string>

#include "core/audio/formats/kinded_error.hpp"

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
class AudioInspectError : public formats::KindedError<AudioInspectErrorKind> {
 public:
  // detail: the extension, the trimmed path, the message or the system's error text.
  AudioInspectError(Kind kind, std::string detail);
};

}  // namespace quenbar::audio::decode
