#pragma once

#include <stdexcept>
#include <string>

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
class AnalysisError : public std::runtime_error {
 public:
  using Kind = AnalysisErrorKind;

  // detail: the extension, the trimmed path, the message or the system's error text;
  // unused for Cancelled and EmptyPath.
  AnalysisError(Kind kind, std::string detail);

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

 private:
  Kind kind_;
  std::string detail_;
};

}  // namespace quenbar::audio::analysis
