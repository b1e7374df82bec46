#pragma once

#include "core/audio/formats/common/audio_error.hpp"

namespace quenbar::audio::decode {

// Why an inspection failed; what() is the text the user sees.
using AudioInspectError = formats::FamilyError<formats::ReaderFamily::Inspection>;

}  // namespace quenbar::audio::decode
