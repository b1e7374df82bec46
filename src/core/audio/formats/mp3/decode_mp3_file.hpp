#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/audio/formats/mp3/mp3_audio.hpp"
#include "core/audio/formats/mp3/mp3_decoder.hpp"

namespace quenbar::audio::formats::mp3 {

// Receives each decoded frame's interleaved samples (already clamped) as they come, with
// the stream's rate and channel count.
using Mp3FrameSink = std::function<void(std::span<const float> samples, std::uint32_t sample_rate,
                                        std::uint16_t channels)>;

struct Mp3DecodeOptions {
  // Keep the decoded samples in the result. Off, only sample_count is filled.
  bool keep_samples = true;
  // Optional: sees every decoded frame.
  Mp3FrameSink frame_sink;
};

// Decodes a whole MP3 file. Throws Mp3DecodeError.
Mp3Audio decode_mp3_file(const std::string& path, const Mp3CancelTest& cancelled,
                         const Mp3Progress& progress, const Mp3DecodeOptions& options = {});

// What inspecting needs (rate, channels, bit rate and sample_count; no samples) read from
// the frame headers alone, without decoding: the same answers as decode_mp3_file. Nothing
// when only a decode can tell them (a format change, a length that disagrees with the
// encoder's tag, a free-format start); errors as decode_mp3_file's when the file cannot
// be read.
std::optional<Mp3Audio> scan_mp3_file(const std::string& path);

}  // namespace quenbar::audio::formats::mp3
