#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// The path converted to text, trimmed; throws PcmDecodeError EmptyPath when empty.
std::string normalize_path(std::string_view path);

// The format readers of the decoder. Each opens the file itself, gives the shape and then
// the samples to the sinks, and throws PcmDecodeError with this family's texts, or
// PcmDecodeCancelled.
void stream_wav_pcm(const std::string& path, std::uint64_t file_size, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled);
void stream_aiff_pcm(const std::string& path, std::uint64_t file_size, const PcmShapeSink& start,
                     const PcmSampleSink& samples, const PcmCancelTest& cancelled);
void stream_flac_pcm(const std::string& path, const PcmShapeSink& start,
                     const PcmSampleSink& samples, const PcmCancelTest& cancelled);
// The shape's frame count comes from a scan of the frame headers when they tell it.
void stream_mp3_pcm(const std::string& path, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled);
// The whole MP3 decode, which sizes its buffer from the decoder's own length estimate.
PcmAudio load_mp3_pcm(const std::string& path, const PcmCancelTest& cancelled);

}  // namespace quenbar::audio::pcm
