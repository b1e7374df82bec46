/*
 * Decodes a whole MP3 into a PcmAudio, moving the decoder's buffer instead of copying it. A frame
 * sink counts the samples, and the stop test handed to the decoder answers true on a cancel or
 * once that count passes the cap.
 */
#include "core/audio/pcm/mp3_pcm.hpp"

#include "core/audio/formats/mp3/decode_mp3_file.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"

namespace quenbar::audio::pcm {

PcmAudio load_mp3_pcm(const std::string& path, const PcmCancelTest& cancelled) {
  namespace mp3 = formats::mp3;
  // The decoder stops once the decoded audio passes the cap.
  std::uint64_t decoded_samples = 0;
  mp3::Mp3DecodeOptions options;
  options.frame_sink = [&decoded_samples](std::span<const float> samples, std::uint32_t,
                                          std::uint16_t) { decoded_samples += samples.size(); };
  const auto too_large = [&decoded_samples] { return decoded_samples > kMaxDecodedSamples; };
  mp3::Mp3Audio decoded = with_pcm_faults([&] {
    try {
      return mp3::decode_mp3_file(
          path, [&] { return too_large() || (cancelled && cancelled()); }, {}, options);
    } catch (const mp3::Mp3DecodeError&) {
      // A stop caused by the cap arrives as the decoder's own error. The count tells it apart:
      // above the cap this throws the too-large error, otherwise the decoder's error goes on
      // unchanged.
      check_decoded_size(decoded_samples);
      throw;
    }
  });
  PcmAudio audio;
  audio.path = std::move(decoded.path);
  audio.samples = std::move(decoded.samples);
  audio.sample_rate = decoded.sample_rate;
  audio.channels = decoded.channels;
  return audio;
}

}  // namespace quenbar::audio::pcm
