#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/audio/mp3/mp3_audio.hpp"

namespace quenbar::audio::mp3 {

// Asked before every call of the frame decoder; true stops the decode with Cancelled.
using Mp3CancelTest = std::function<bool()>;
// Receives the fraction of the file's bytes consumed so far, 0 to 1.
using Mp3Progress = std::function<void(double)>;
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

// Decodes a whole MP3 file (the decoder's gapless trimming of encoder delay and padding
// stays on). Throws Mp3DecodeError.
Mp3Audio decode_mp3_file(const std::string& path, const Mp3CancelTest& cancelled,
                         const Mp3Progress& progress, const Mp3DecodeOptions& options = {});

// What inspecting needs (rate, channels, bit rate and sample_count; no samples) read from
// the frame headers alone, without decoding: the same answers as decode_mp3_file. Nothing
// when only a decode can tell them (a format change, a length that disagrees with the
// encoder's tag, a free-format start); errors as decode_mp3_file's when the file cannot
// be read.
std::optional<Mp3Audio> scan_mp3_file(const std::string& path);

}  // namespace quenbar::audio::mp3
