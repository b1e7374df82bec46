/*
 * Maps each kind of spectrum failure to its message, which becomes the what() text while the kind
 * is kept for callers that branch on it.
 */
#include "core/audio/spectrum/spectrum_error.hpp"

#include <string>

#include "core/audio/formats/common/audio_error.hpp"

namespace quenbar::audio::spectrum {
namespace {

std::string text_of(SpectrumErrorKind kind) {
  switch (kind) {
    case SpectrumErrorKind::Cancelled:
      return formats::cancelled_text();
    case SpectrumErrorKind::InvalidAudio:
      return "Audio data is empty or invalid.";
    case SpectrumErrorKind::Silent:
      return "The audio is silent; a spectrum is unavailable.";
  }
  // Reached only by a value outside the enumerators, as the switch has no default.
  return "Audio data is empty or invalid.";
}

}  // namespace

SpectrumError::SpectrumError(Kind kind) : std::runtime_error(text_of(kind)), kind_(kind) {}

}  // namespace quenbar::audio::spectrum
