#pragma once

#include "core/audio/formats/common/audio_error.hpp"

namespace quenbar::audio::analysis {

// Why an analysis failed or stopped; what() is the command's error text.
using AnalysisError = formats::FamilyError<formats::ReaderFamily::Analysis>;

}  // namespace quenbar::audio::analysis
