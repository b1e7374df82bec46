#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/formats/common/audio_error.hpp"

namespace quenbar::audio::pcm {

// A whole decoded file held in memory for playback and spectrum comparison.
struct PcmAudio {
  // The trimmed path the file was decoded from.
  std::string path;
  // Interleaved samples, frame after frame, channel 0 first. Always a whole number of
  // frames; may be empty. Integer, FLAC and MP3 sources lie in [-1, 1]; float WAV
  // samples are kept as stored, except that NaN becomes 0 and infinity full scale.
  std::vector<float> samples;
  std::uint32_t sample_rate = 0;  // at least 1
  std::uint16_t channels = 0;     // 1 to 8 (MP3: 1 or 2)

  [[nodiscard]] std::uint64_t frame_count() const noexcept {
    return channels == 0 ? 0 : samples.size() / channels;
  }
};

// Why a whole-file decode failed; what() is the text the user sees.
using PcmDecodeError = formats::FamilyError<formats::ReaderFamily::Decoding>;

// Asked between blocks while a file is decoded; true stops the decode.
using PcmCancelTest = std::function<bool()>;

// Thrown when the cancel test stopped a decode; the caller words it.
class PcmDecodeCancelled : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "PCM decode was cancelled."; }
};

// What a decode knows of its stream before the first sample.
struct PcmShape {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  // The frames the decode gives, when known before decoding: it then gives exactly this
  // many or fails.
  std::optional<std::uint64_t> frames;
};

// Receives decoded samples in stream order; a piece need not end on a frame boundary.
using PcmSampleSink = std::function<void(std::span<const float>)>;
// Receives the stream's shape once, before any sample.
using PcmShapeSink = std::function<void(const PcmShape&)>;

// Decodes the file at path as load_pcm_audio does (same samples, errors and cancellation,
// the same cap included) but hands the samples over as they are decoded instead of holding
// them. A sink may throw to stop the decode; its exception passes through.
void stream_pcm_audio(std::string_view path, const PcmShapeSink& start,
                      const PcmSampleSink& samples, const PcmCancelTest& cancelled = {});

// Decodes the whole file at path (trimmed first; the format comes from the extension).
// A file that would decode to more than kMaxDecodedSamples is refused as unsupported data.
// Blocking: run it on a worker thread. Throws PcmDecodeError, or PcmDecodeCancelled once
// cancelled() answers true.
PcmAudio load_pcm_audio(std::string_view path, const PcmCancelTest& cancelled = {});

// Sees a whole-file decode fill its result: once its samples are sized for the whole file
// (reserved when the format tells its length; `incoming` 0), then before each decoded piece
// goes in, with the samples so far and the piece's length. The samples move only when a piece
// does not fit their capacity. May throw to stop the decode.
using PcmFillWatch = std::function<void(const PcmAudio& audio, std::size_t incoming)>;
// load_pcm_audio into a result the caller holds (so it outlives whatever watches it, also
// when the decode fails), watched while it fills. `audio` starts empty.
void fill_pcm_audio(std::string_view path, PcmAudio& audio, const PcmFillWatch& filled,
                    const PcmCancelTest& cancelled = {});

}  // namespace quenbar::audio::pcm
