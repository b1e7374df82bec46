#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quenbar::audio::formats {

// Why reading an audio file failed or stopped, the same for every reader family.
enum class FailureKind {
  Cancelled,
  EmptyPath,
  UnsupportedExtension,
  FileUnavailable,
  NotAFile,
  Corrupted,
  Unsupported,
  Io,
};

// Who read the file: each family words its I/O failure in its own text, and only an
// analysis is stopped by the user.
enum class ReaderFamily { Inspection, Decoding, Analysis };

// A reader family's failure; what() is the text the user sees.
class AudioError : public std::runtime_error {
 public:
  using Kind = FailureKind;

  // detail: the extension, the trimmed path, the message or the system's error text;
  // unused for Cancelled and EmptyPath.
  AudioError(ReaderFamily family, Kind kind, std::string detail);

  [[nodiscard]] ReaderFamily family() const noexcept { return family_; }
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

 private:
  ReaderFamily family_;
  Kind kind_;
  std::string detail_;
};

// One family's error type, so a caller can catch the failures of that family alone.
template <ReaderFamily Family>
class FamilyError : public AudioError {
 public:
  static constexpr ReaderFamily kFamily = Family;

  FamilyError(Kind kind, std::string detail) : AudioError(Family, kind, std::move(detail)) {}
};

// The display text of a failure; every reader failure text is worded here.
std::string failure_text(ReaderFamily family, FailureKind kind, std::string_view detail);

// The text of a stopped analysis, also used by the spectrum comparison's jobs.
std::string cancelled_text();

// How a family reports a read fault of the given kind: a cancelled read is only the
// analysis's own outcome; the families never cancelled by the user report it as damage.
constexpr FailureKind family_kind(ReaderFamily family, FailureKind kind) {
  return kind == FailureKind::Cancelled && family != ReaderFamily::Analysis ? FailureKind::Corrupted
                                                                            : kind;
}

}  // namespace quenbar::audio::formats
