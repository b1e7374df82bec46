/*
 * Reads encoded samples from the file's current position and passes them to a sink as floats. Each
 * round asks for cancellation, reads one chunk, decodes its whole samples, replaces non-finite
 * values in float input and hands the result on.
 */
#include "core/audio/pcm/sample_reading.hpp"

#include <algorithm>
#include <array>

#include "core/audio/formats/read_fault.hpp"
#include "core/audio/metrics/finite_sample.hpp"

namespace quenbar::audio::pcm {

void stream_samples(formats::FileReader& file, std::uint64_t count,
                    formats::SampleEncoding encoding, const PcmSampleSink& out,
                    const PcmCancelTest& cancelled) {
  const std::size_t width = formats::sample_width(encoding);
  const bool is_float = encoding == formats::SampleEncoding::Float32Le ||
                        encoding == formats::SampleEncoding::Float64Le;
  constexpr std::size_t kChunkBytes = 96 * 1024;  // a multiple of every sample width
  std::vector<std::uint8_t> bytes(kChunkBytes);
  // One float per byte of the chunk is enough even for samples one byte wide.
  std::vector<float> decoded(kChunkBytes);
  while (count > 0) {
    if (cancelled && cancelled()) {
      formats::fail_cancelled();
    }
    // A full chunk of 3-byte samples is 98304 / 3 = 32768 samples; the last chunk takes what is
    // left of count.
    const std::size_t samples =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, kChunkBytes / width));
    const std::size_t n = samples * width;
    const std::size_t got = file.read_some({bytes.data(), n});
    const std::size_t whole = got / width;
    formats::decode_samples(bytes.data(), whole, encoding, decoded.data());
    if (is_float) {
      // Played and measured as the analysis takes it: NaN as silence, infinity as full scale.
      std::transform(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(whole),
                     decoded.begin(), [](float v) {
                       return static_cast<float>(metrics::finite_sample(static_cast<double>(v)));
                     });
    }
    if (whole > 0) {
      out(std::span<const float>(decoded.data(), whole));
    }
    // Tested after the hand-over, so the sink still gets the whole samples read before the file
    // ended; a partial one was dropped by the division.
    if (got < n) {
      formats::fail_corrupted("Unexpected end of file.");
    }
    count -= samples;
  }
}

}  // namespace quenbar::audio::pcm
