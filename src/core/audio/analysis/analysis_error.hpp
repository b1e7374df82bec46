#pragma once

#include <string>

#include "core/audio/formats/kinded_error.hpp"

namespace quenbar::audio::analysis {

enum class AnalysisErrorKind {
  Cancelled,
  EmptyPath,
  UnsupportedExtension,
  FileUnavailable,
  NotAFile,
  Corrupted,
  Unsupported,
  Io,
};

// Why an analysis failed or stopped; what() is the command's error text.
class AnalysisError : public formats::KindedError<AnalysisErrorKind> {
 public:
  // detail: the extension, the trimmed path, the message or the system's error text;
  // unused for Cancelled and EmptyPath.
  AnalysisError(Kind kind, std::string detail);
};

}  // namespace quenbar::audio::analysis
