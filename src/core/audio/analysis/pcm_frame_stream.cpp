#include "core/audio/analysis/pcm_frame_stream.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/audio/formats/read_fault.hpp"
#include "core/audio/metrics/finite_sample.hpp"

namespace quenbar::audio::analysis {
namespace {

constexpr std::size_t kReadFrames = 8192;

}  // namespace

void stream_pcm_frames(formats::FileReader& file, FrameWriter& out, std::uint64_t frames,
                       std::uint16_t channels, formats::SampleEncoding encoding,
                       std::uint64_t every,
                       const std::function<double(std::uint64_t)>& progress_at) {
  const std::size_t frame_bytes = channels * formats::sample_width(encoding);
  const bool is_float = encoding == formats::SampleEncoding::Float32Le ||
                        encoding == formats::SampleEncoding::Float64Le;
  // Read several blocks at a time: fewer, larger reads.
  std::vector<std::uint8_t> bytes(kReadFrames * frame_bytes);
  std::size_t read_frames = 0;  // frames in bytes
  std::size_t used_frames = 0;  // of them, decoded
  std::uint64_t index = 0;
  while (index < frames) {
    if (out.cancelled()) {
      formats::fail_cancelled();
    }
    if (used_frames == read_frames) {
      read_frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames - index, kReadFrames));
      used_frames = 0;
      file.read_exact({bytes.data(), read_frames * frame_bytes});
    }
    const std::size_t n = std::min(read_frames - used_frames, out.room());
    double* samples = out.tail();
    formats::decode_samples(bytes.data() + used_frames * frame_bytes, n * channels, encoding,
                            samples);
    used_frames += n;
    if (is_float) {
      // The engine is never handed a value that is not a number.
      std::transform(samples, samples + n * channels, samples, metrics::finite_sample);
    }
    // Hand the frames over in pieces that end at each progress point.
    std::size_t written = 0;
    while (written < n) {
      const std::uint64_t at = index + written;
      const std::uint64_t to_mark = (every - at % every) % every;  // frames before the next point
      if (to_mark < n - written) {
        out.advance(static_cast<std::size_t>(to_mark) + 1);
        out.mark(progress_at(at + to_mark));
        written += static_cast<std::size_t>(to_mark) + 1;
      } else {
        out.advance(n - written);
        written = n;
      }
    }
    index += n;
  }
}

}  // namespace quenbar::audio::analysis
