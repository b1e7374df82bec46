#include <optional>

#include "core/audio/mp3/decode_mp3_file.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {
namespace {

// Runs the decoder with the cap: it stops once the decoded audio passes it.
mp3::Mp3Audio decode_capped(const std::string& path, const PcmCancelTest& cancelled,
                            mp3::Mp3DecodeOptions options) {
  std::uint64_t decoded_samples = 0;
  const mp3::Mp3FrameSink sink = std::move(options.frame_sink);
  options.frame_sink = [&decoded_samples, &sink](std::span<const float> samples, std::uint32_t rate,
                                                 std::uint16_t channels) {
    decoded_samples += samples.size();
    if (sink) {
      sink(samples, rate, channels);
    }
  };
  const auto too_large = [&decoded_samples] { return decoded_samples > kMaxDecodedSamples; };
  return with_pcm_faults([&] {
    try {
      return mp3::decode_mp3_file(
          path, [&] { return too_large() || (cancelled && cancelled()); }, {}, options);
    } catch (const mp3::Mp3DecodeError&) {
      check_decoded_size(decoded_samples);
      throw;
    }
  });
}

}  // namespace

PcmAudio load_mp3_pcm(const std::string& path, const PcmCancelTest& cancelled) {
  mp3::Mp3Audio decoded = decode_capped(path, cancelled, {});
  PcmAudio audio;
  audio.path = std::move(decoded.path);
  audio.samples = std::move(decoded.samples);
  audio.sample_rate = decoded.sample_rate;
  audio.channels = decoded.channels;
  return audio;
}

void stream_mp3_pcm(const std::string& path, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  // The frame headers tell the length of most files without a decode; a file they cannot
  // describe is left to the decoder, which words its errors.
  std::optional<mp3::Mp3Audio> scanned;
  try {
    scanned = mp3::scan_mp3_file(path);
  } catch (const mp3::Mp3DecodeError&) {
  }
  bool started = false;
  mp3::Mp3DecodeOptions options;
  options.keep_samples = false;
  options.frame_sink = [&](std::span<const float> decoded, std::uint32_t rate,
                           std::uint16_t channels) {
    if (!started) {
      started = true;
      PcmShape shape{rate, channels, std::nullopt};
      if (scanned && scanned->sample_rate == rate && scanned->channels == channels) {
        shape.frames = scanned->sample_count / channels;
      }
      start(shape);
    }
    samples(decoded);
  };
  decode_capped(path, cancelled, std::move(options));
}

}  // namespace quenbar::audio::pcm
