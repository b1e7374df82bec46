#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct SRC_STATE_tag;

namespace quenbar::audio::playback {

// Band-limited rate conversion of one slot's source for one output rate: a windowed-sinc
// filter (libsamplerate's medium quality: flat to within 0.001 dB up to 18 kHz, images and
// aliases more than 120 dB down), so a file plays with the treble it holds. Output frame i
// after a restart at source frame f sounds source time f + i * from/to. Made and dropped off
// the sound thread; next() and restart() neither allocate nor block.
class Resampler {
 public:
  static constexpr std::size_t kMaxFrames = 512;  // per call of next()

  // Throws std::runtime_error (or std::bad_alloc) when the converter cannot be made.
  Resampler(std::uint32_t from_rate, std::uint32_t to_rate, std::uint16_t channels);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  [[nodiscard]] bool converts(std::uint32_t from_rate, std::uint32_t to_rate,
                              std::uint16_t channels) const {
    return from_rate == from_rate_ && to_rate == to_rate_ && channels == channels_;
  }

  // Forgets what was fed; the next output starts at the given source frame. The filter is
  // first run over the frames just before it (their output dropped), so the new position
  // starts with its own past instead of a jump out of silence.
  void restart(const float* source, std::uint64_t source_frames, std::uint64_t frame);

  // The next `frames` output frames (at most kMaxFrames), interleaved by source channel, read
  // from source (source_frames frames, interleaved) at the converter's own position; silence
  // past the end. Valid until the next call.
  std::span<const float> next(const float* source, std::uint64_t source_frames, std::size_t frames);

  // Where the playhead stood after the last output, so the renderer knows to restart when
  // anything else moved it (a seek, a stop, a new file, another slot).
  double continues_at = -1.0;

 private:
  SRC_STATE_tag* state_ = nullptr;
  std::uint32_t from_rate_;
  std::uint32_t to_rate_;
  std::uint16_t channels_;
  double ratio_;
  // Source frames whose output is a whole number of output frames: the run-in before a restart
  // is a multiple of it, so its output can be dropped exactly. 0 when too long to bother.
  std::uint64_t aligned_frames_ = 0;
  std::uint64_t cursor_ = 0;  // the next source frame to feed
  std::vector<float> out_;
};

}  // namespace quenbar::audio::playback
