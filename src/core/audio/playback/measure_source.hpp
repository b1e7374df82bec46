#pragma once

#include <optional>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_runtime.hpp"

namespace quenbar::audio::playback {

// Measures a decoded file's levels (only those the player keeps) and builds the source that
// plays it, taking the samples over without copying. A file that is not a whole number of frames,
// or has no rate or no channels, is not measured: it then has no loudness and floor levels.
PlaybackSource measure_source(pcm::PcmAudio audio);

// Whether measure_source measures a file of this shape.
bool measurable(std::uint32_t rate, std::uint16_t channels, std::size_t samples);

// Builds the source from a decoded file and its measurement (none when not measurable).
PlaybackSource finish_source(pcm::PcmAudio audio,
                             const std::optional<metrics::AudioAnalysisResult>& measured);

}  // namespace quenbar::audio::playback
