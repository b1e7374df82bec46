/*
 * Decodes a FLAC stream block by block and hands each block on as floats in [-1, 1]. The stream's
 * parameters are checked and its shape given once; then each round asks for cancellation, checks
 * the running total against the cap, scales the block and passes it to the sink.
 */
#include <algorithm>
#include <vector>

#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/flac_stream.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {

void stream_flac_pcm(const std::string& path, const PcmShapeSink& start,
                     const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  with_pcm_faults([&] {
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
    // Full scale is 2^(bits-1): at 16 bits, -32768 becomes -1.0 and 32767 about 0.99997.
    const double scale = 1.0 / static_cast<double>(1ULL << (bits - 1));
    // FLAC writes a total of 0 when the length is unknown, so frames then stays empty.
    PcmShape shape{stream.sample_rate(), stream.channels(), std::nullopt};
    // The stream fails unless it ends with the frames its information announces.
    if (stream.total_frames() != 0) {
      shape.frames = stream.total_frames();
    }
    start(shape);
    std::uint64_t decoded = 0;
    std::vector<float> converted;
    for (auto block = stream.next_block(); !block.empty(); block = stream.next_block()) {
      if (cancelled && cancelled()) {
        fail_cancelled();
      }
      decoded += block.size();
      // The running total is checked because the length may not be announced; a block that passes
      // the cap fails before it is converted.
      check_decoded_size(decoded);
      converted.resize(block.size());
      for (std::size_t i = 0; i < block.size(); ++i) {
        converted[i] = static_cast<float>(std::clamp(block[i] * scale, -1.0, 1.0));
      }
      samples(converted);
    }
  });
}

}  // namespace quenbar::audio::pcm
