/*
 * Decodes a run of frames through a byte buffer that holds up to 8192 of them. start_run positions
 * the file and resets the counters; each read then refills the buffer only when it is used up,
 * decodes from it and advances. Refills continue from the reader's current position, so the
 * FileReader must not be moved elsewhere in the middle of a run.
 */
#include "core/audio/formats/common/stored_frames.hpp"

#include <algorithm>

#include "core/audio/metrics/finite_sample.hpp"

namespace quenbar::audio::formats {
namespace {

// Several blocks of the analysis at a time: fewer, larger reads.
constexpr std::size_t kReadFrames = 8192;

}  // namespace

// frame_bytes_ has to stay declared before bytes_, whose size uses it: 2 channels of 24 bits give
// 6 bytes a frame and a buffer of 49152.
StoredFrames::StoredFrames(std::uint16_t channels, SampleEncoding encoding)
    : channels_(channels),
      encoding_(encoding),
      frame_bytes_(channels * sample_width(encoding)),
      is_float_(encoding == SampleEncoding::Float32Le || encoding == SampleEncoding::Float64Le),
      bytes_(kReadFrames * frame_bytes_) {}

void StoredFrames::start_run(FileReader& file, std::uint64_t start, std::uint64_t frames) {
  file.seek(start);
  frames_ = frames;
  index_ = 0;
  read_frames_ = 0;
  used_frames_ = 0;
}

std::size_t StoredFrames::read(FileReader& file, double* out, std::size_t max_frames) {
  return read_into(file, out, max_frames);
}

std::size_t StoredFrames::read(FileReader& file, float* out, std::size_t max_frames) {
  return read_into(file, out, max_frames);
}

template <class Out>
std::size_t StoredFrames::read_into(FileReader& file, Out* out, std::size_t max_frames) {
  if (left() == 0) {
    return 0;
  }
  if (used_frames_ == read_frames_) {
    read_frames_ = static_cast<std::size_t>(std::min<std::uint64_t>(left(), kReadFrames));
    used_frames_ = 0;
    file.read_exact({bytes_.data(), read_frames_ * frame_bytes_});
  }
  // A call never spans two refills, so it may give fewer frames than asked while some are left:
  // 10000 frames read 5000 at a time come as 5000, 3192 and 1808.
  const std::size_t n = std::min(read_frames_ - used_frames_, max_frames);
  const std::size_t count = n * channels_;
  decode_samples(bytes_.data() + used_frames_ * frame_bytes_, count, encoding_, out);
  if (is_float_) {
    // Narrowed first, so a double too large for a float reads as full scale too.
    std::transform(out, out + count, out, [](Out v) {
      return static_cast<Out>(metrics::finite_sample(static_cast<double>(v)));
    });
  }
  used_frames_ += n;
  index_ += n;
  return n;
}

}  // namespace quenbar::audio::formats
