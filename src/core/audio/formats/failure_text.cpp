/*
 * Turns a failure kind and its detail into display text, mostly by putting fixed words before the
 * detail; an empty path drops the detail, and an unsupported extension has its text built
 * elsewhere.
 */
#include "core/audio/formats/failure_text.hpp"

#include "core/audio/formats/audio_format.hpp"

namespace quenbar::audio::formats {

std::string failure_text(FailureKind kind, std::string_view detail, std::string_view io_prefix) {
  const std::string d(detail);
  switch (kind) {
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
      return std::string(io_prefix) + ": " + d;
  }
  // Reached only when kind holds a value outside the enumerators.
  return d;
}

}  // namespace quenbar::audio::formats
