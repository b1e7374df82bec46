/*
 * Streams a slot's source through a libsamplerate sinc converter in small blocks. next() feeds
 * source frames from cursor_ until enough output has come out, and restart() moves cursor_ and
 * uses next() to warm up the filter. The source is passed in on each call, so between restarts it
 * has to be the same one.
 */
#include "core/audio/playback/resampler.hpp"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>

namespace quenbar::audio::playback {
namespace {

// Sizes the silence block below, so the constructor refuses more channels than this.
constexpr std::size_t kMaxChannels = 8;
constexpr std::size_t kFeedFrames = 1024;
// Source frames run through the filter before a restart: well over the filter's half length.
constexpr std::uint64_t kRunInFrames = 256;
// Fed past the end of the source, so the filter's tail plays out.
constexpr std::array<float, kFeedFrames * kMaxChannels> kSilence{};

}  // namespace

Resampler::Resampler(std::uint32_t from_rate, std::uint32_t to_rate, std::uint16_t channels)
    : from_rate_(from_rate),
      to_rate_(to_rate),
      channels_(channels),
      ratio_(static_cast<double>(to_rate) / static_cast<double>(from_rate)),
      out_(kMaxFrames * channels) {
  if (from_rate == 0 || to_rate == 0 || channels == 0 || channels > kMaxChannels ||
      src_is_valid_ratio(ratio_) == 0) {
    throw std::runtime_error("no rate conversion for " + std::to_string(from_rate) + " -> " +
                             std::to_string(to_rate) + " Hz");
  }
  // For 44100 to 48000 the common divisor is 300, so 147 source frames give exactly 160 output
  // frames. When the reduced count exceeds kRunInFrames, aligned_frames_ stays 0 and restarts have
  // no run-in.
  const std::uint32_t common = std::gcd(from_rate, to_rate);
  if (from_rate / common <= kRunInFrames) {
    aligned_frames_ = from_rate / common;
  }
  int error = 0;
  state_ = src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error);
  if (state_ == nullptr) {
    throw std::runtime_error(src_strerror(error));
  }
}

Resampler::~Resampler() {
  src_delete(state_);
}

void Resampler::restart(const float* source, std::uint64_t source_frames, std::uint64_t frame) {
  src_reset(state_);
  std::uint64_t run_in = 0;
  if (aligned_frames_ > 0) {
    // At 44100 to 48000 and frame 1000, 256 rounds down to 147: feeding starts at 853 and 160
    // output frames are dropped. The run-in never exceeds frame, so cursor_ cannot wrap below
    // zero.
    run_in = std::min(kRunInFrames, frame) / aligned_frames_ * aligned_frames_;
  }
  cursor_ = frame - run_in;
  std::uint64_t dropped = run_in * to_rate_ / from_rate_;
  while (dropped > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(dropped, kMaxFrames));
    next(source, source_frames, n);
    dropped -= n;
  }
}

std::span<const float> Resampler::next(const float* source, std::uint64_t source_frames,
                                       std::size_t frames) {
  frames = std::min(frames, kMaxFrames);
  std::size_t made = 0;
  while (made < frames) {
    SRC_DATA data{};
    if (cursor_ < source_frames) {
      data.data_in = source + cursor_ * channels_;
      data.input_frames =
          static_cast<long>(std::min<std::uint64_t>(kFeedFrames, source_frames - cursor_));
    } else {
      data.data_in = kSilence.data();
      data.input_frames = static_cast<long>(kFeedFrames);
    }
    data.data_out = out_.data() + made * channels_;
    data.output_frames = static_cast<long>(frames - made);
    data.src_ratio = ratio_;
    // Input used without output counts as progress, as the filter may still be filling.
    if (src_process(state_, &data) != 0 ||
        (data.input_frames_used == 0 && data.output_frames_gen == 0)) {
      break;  // cannot happen with valid input; play silence rather than spin
    }
    // Only what the converter took is counted; the rest is offered again on the next pass.
    cursor_ += static_cast<std::uint64_t>(data.input_frames_used);
    made += static_cast<std::size_t>(data.output_frames_gen);
  }
  // Clears whatever was not made, so callers get the full length without old samples.
  std::fill(out_.begin() + static_cast<std::ptrdiff_t>(made * channels_),
            out_.begin() + static_cast<std::ptrdiff_t>(frames * channels_), 0.0f);
  return {out_.data(), frames * channels_};
}

}  // namespace quenbar::audio::playback
