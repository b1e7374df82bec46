/*
 * Words reader failures and builds the exception that carries them. The constructor passes its
 * arguments through failure_text, and the result, wrapped by json::error_text, becomes the what()
 * message. The family changes the wording for I/O failures alone.
 */
#include "core/audio/formats/audio_error.hpp"

#include "core/audio/formats/audio_format.hpp"
#include "core/json/error.hpp"

namespace quenbar::audio::formats {
namespace {

std::string_view io_prefix(ReaderFamily family) {
  switch (family) {
    case ReaderFamily::Inspection:
      return "Audio file I/O error";
    case ReaderFamily::Decoding:
      return "PCM decode I/O error";
    case ReaderFamily::Analysis:
      return "Audio analysis I/O error";
  }
  // Reached just for a value outside the enumerators; it falls back to the inspection wording.
  return "Audio file I/O error";
}

}  // namespace

std::string cancelled_text() {
  return "Audio analysis was cancelled.";
}

// Cancelled and EmptyPath ignore detail, and UnsupportedExtension takes it as the extension to
// quote. The other kinds append it to their prefix.
std::string failure_text(ReaderFamily family, FailureKind kind, std::string_view detail) {
  const std::string d(detail);
  switch (kind) {
    case FailureKind::Cancelled:
      return cancelled_text();
    case FailureKind::EmptyPath:
      return "Path is empty.";
    case FailureKind::UnsupportedExtension:
      return unsupported_extension_text(detail);
    case FailureKind::FileUnavailable:
      return "Audio file is unavailable or was moved: " + d;
    case FailureKind::NotAFile:
      return "Path is not a file: " + d;
    case FailureKind::Corrupted:
      return "Audio file is corrupted: " + d;
    case FailureKind::Unsupported:
      return "Unsupported audio data: " + d;
    case FailureKind::Io:
      return std::string(io_prefix(family)) + ": " + d;
  }
  return d;
}

// The base class is initialised first, so the message is built from detail before the last
// initialiser moves it away.
AudioError::AudioError(ReaderFamily family, Kind kind, std::string detail)
    : std::runtime_error(json::error_text(failure_text(family, kind, detail))),
      family_(family),
      kind_(kind),
      detail_(std::move(detail)) {}

}  // namespace quenbar::audio::formats
