#include <algorithm>

#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/flac_stream.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {

PcmAudio load_flac_pcm(const std::string& path, const PcmCancelTest& cancelled) {
  return with_pcm_faults([&] {
    using namespace formats;
    FlacStream stream(path);
    const std::uint32_t bits = stream.bits_per_sample();
    validate_audio_params(
        stream.channels(), stream.sample_rate(), bits,
        std::min<std::uint32_t>(stream.channels() * std::max(bits / 8, 1u), 65535));
    if (bits > 32) {
      fail_unsupported("Bit depth " + std::to_string(bits) +
                       " is not supported for signed integer scaling.");
    }
    const double scale = 1.0 / static_cast<double>(1ULL << (bits - 1));
    PcmAudio audio;
    audio.path = path;
    audio.sample_rate = stream.sample_rate();
    audio.channels = stream.channels();
    for (auto block = stream.next_block(); !block.empty(); block = stream.next_block()) {
      if (cancelled && cancelled()) {
        fail_cancelled();
      }
      const std::size_t start = audio.samples.size();
      check_decoded_size(start + block.size());
      audio.samples.resize(start + block.size());
      float* out = audio.samples.data() + start;
      for (std::size_t i = 0; i < block.size(); ++i) {
        out[i] = static_cast<float>(std::clamp(block[i] * scale, -1.0, 1.0));
      }
    }
    return audio;
  });
}

}  // namespace quenbar::audio::pcm
