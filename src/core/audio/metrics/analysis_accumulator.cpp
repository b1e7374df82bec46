/*
 * Measures an interleaved stream block by block. Frames pile up in one buffer until a block is
 * full, or until a result is asked for; measure_gathered then has measure_block pass the block to
 * the consumers, if there are any, and run one frame pass over it. That pass updates the running
 * peak, sums and filter states, and lays out clamped samples and frame energies for the level
 * worker. All this state carries over from block to block, so where a block ends does not change
 * the result. finish measures what is left and turns the sums into the final figures.
 */
#include "core/audio/metrics/analysis_accumulator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/audio/metrics/loudness.hpp"
#include "core/audio/metrics/true_peak_interpolator.hpp"
#include "core/audio/numeric/decibels.hpp"
#include "core/audio/numeric/sample_clamp.hpp"

namespace quenbar::audio::metrics {

namespace {

using numeric::amplitude_to_db;
using numeric::clamp_unit;

// Multiplies the squared filter output, not the sample, so it lifts a channel's share of the frame
// energy by about 1.5 dB.
constexpr double kSurroundWeight = 1.41;
// Samples gathered before a block is measured.
constexpr std::size_t kBlockSamples = 4096;
// Channel counts whose filter state the frame pass keeps in registers.
constexpr std::size_t kMaxUnrolledChannels = 1;

// Two lanes, one per channel of a stereo frame.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

// Non-finite samples are measured, mapped and inspected as finite_sample says (as in
// push_frame). Two samples at a time, without branches: the same values.
inline void copy_finite(const double* samples, std::size_t count, double* out) {
  const Pair largest = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  const Pair zero = {0.0, 0.0};
  const Pair one = {1.0, 1.0};
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    Pair x;
    // memcpy because samples is only aligned for a double, while loading a Pair through a pointer
    // would require the alignment of the whole vector.
    std::memcpy(&x, samples + i, sizeof x);
    // Each comparison gives a mask per lane, and ?: picks per lane. For {-infinity, 0.25} the
    // magnitudes are {infinity, 0.25}: the first fails the test against largest and becomes -1,
    // the second passes and stays 0.25.
    const Pair magnitude = x < zero ? -x : x;
    // Infinity as full scale of its sign, NaN as silence.
    const Pair not_finite = x == x ? (x < zero ? -one : one) : zero;
    // False for NaN and either infinity.
    const Pair mapped = magnitude <= largest ? x : not_finite;
    std::memcpy(out + i, &mapped, sizeof mapped);
  }
  // An odd count leaves one sample for the scalar path: with 3 samples, the loop above takes 0 and
  // 1, and this one takes 2.
  for (; i < count; ++i) {
    out[i] = finite_sample(samples[i]);
  }
}

}  // namespace

// block_frames_ is declared before consumers_ and levels_, so it is already set when their
// initializers use it; keep that order in the class. Any scope but full leaves consumers_ null,
// and that null is what the other methods test to choose between the consumers' buffers and
// own_block_.
AnalysisAccumulator::AnalysisAccumulator(std::uint32_t sample_rate, std::uint16_t channels,
                                         ConsumerPlacement placement, MeasurementScope scope)
    : sample_rate_(sample_rate),
      channels_(channels),
      block_frames_(block_frames_for(channels)),
      consumers_(scope == MeasurementScope::full
                     ? std::make_unique<ConsumerWorker>(sample_rate, channels,
                                                        block_frames_ * channels, placement)
                     : nullptr),
      levels_(std::make_unique<LevelWorker>(sample_rate, channels, block_frames_, placement)),
      filter_(KWeightingFilter::for_rate(sample_rate)),
      shelf_z1_(channels, 0.0),
      shelf_z2_(channels, 0.0),
      high_pass_z1_(channels, 0.0),
      high_pass_z2_(channels, 0.0),
      channel_weights_(channels, 1.0) {
  if (channels >= 5) {
    channel_weights_[3] = kSurroundWeight;
    channel_weights_[4] = kSurroundWeight;
  }
  if (consumers_) {
    // The first slot has to be taken before any frame arrives, because gathering_buffer and
    // exchange_buffer work on the slot taken last.
    consumers_->next_slot();
  } else {
    // Never empty, so the buffer has an address even with no channels.
    own_block_.assign(std::max<std::size_t>(block_frames_ * channels, 1), 0.0);
  }
}

// Rounds down to whole frames, so a block may hold slightly fewer than 4096 samples: 2 channels
// give 2048 frames, 3 give 1365 (4095 samples). More than 4096 channels still give 1 frame, and 0
// channels skip the division.
std::size_t AnalysisAccumulator::block_frames_for(std::uint16_t channels) {
  return channels == 0 ? kBlockSamples : std::max<std::size_t>(kBlockSamples / channels, 1);
}

void AnalysisAccumulator::push_block(std::vector<double>& samples) {
  // Taking the buffer whole is possible only between blocks, as waiting frames would otherwise be
  // overtaken. The size must match exactly because the swapped-in vector later serves as a
  // gathering buffer of one full block.
  if (channels_ == 0 || gathered_frames_ != 0 || samples.size() != block_frames_ * channels_) {
    push_frames(samples);
    return;
  }
  // Finite samples are what copy_finite would have made of them.
  if (consumers_) {
    gathered_ = consumers_->exchange_buffer(samples);
  } else {
    own_block_.swap(samples);
    gathered_ = own_block_.data();
  }
  // Marks the buffer as full, so measure_gathered treats it like a block gathered frame by frame.
  gathered_frames_ = block_frames_;
  measure_gathered();
}

void AnalysisAccumulator::push_frames(std::span<const double> interleaved) {
  if (channels_ == 0) {
    return;
  }
  const std::size_t channels = channels_;
  // Integer division drops a trailing partial frame: 7 stereo samples count as 3 frames.
  std::size_t frames = interleaved.size() / channels;
  const double* samples = interleaved.data();
  while (frames > 0) {
    if (gathered_ == nullptr) {
      gathered_ = gathering_buffer();
    }
    // Fills the current block at most. With 100 stereo frames waiting and 5000 arriving, the
    // rounds take 1948, 2048 and 1004 frames; the last 1004 stay waiting.
    const std::size_t n = std::min(frames, block_frames_ - gathered_frames_);
    copy_finite(samples, n * channels, gathered_ + gathered_frames_ * channels);
    gathered_frames_ += n;
    if (gathered_frames_ == block_frames_) {
      measure_gathered();
    }
    samples += n * channels;
    frames -= n;
  }
}

// Measures a partly filled block early, which is harmless because filters and sums simply continue
// with the next one. The order matters: the waiting frames must reach the level worker before
// catch_up, and the windows are read only after it.
std::span<const double> AnalysisAccumulator::momentary_blocks() {
  measure_gathered();
  levels_->catch_up();
  return levels_->windows().momentary_blocks();
}

std::span<const double> AnalysisAccumulator::short_term_blocks() {
  measure_gathered();
  levels_->catch_up();
  return levels_->windows().short_term_blocks();
}

// Does nothing when no frames wait, so it may be called at any point of the stream. measure_block
// still reads the buffer after handing it to the consumers, so next_slot, which ends the right to
// read it, must come afterwards. gathered_ is then cleared because the new slot has another
// address.
void AnalysisAccumulator::measure_gathered() {
  if (gathered_frames_ == 0) {
    return;
  }
  measure_block(gathered_, gathered_frames_);
  gathered_frames_ = 0;
  if (consumers_) {
    consumers_->next_slot();
  }
  gathered_ = nullptr;
}

void AnalysisAccumulator::measure_block(const double* samples, std::size_t frames) {
  // The consumers keep separate state, so each takes the whole block in turn:
  // the problem map and the musical inspector first (the worker thread only
  // reads the block), then the engine's own measures, which hand the clamped
  // samples and the frame energies on for the true peak and the loudness windows.
  if (consumers_) {
    // sample_frames_ has not been advanced yet, so it is the index of this block's first frame:
    // 4096 for the third full stereo block.
    consumers_->hand_over(frames, sample_frames_);
  }
  const LevelWorker::Buffers levels = levels_->next_buffers();
  switch (channels_) {
    case 1:
      frame_pass<1>(samples, frames, levels);
      break;
    case 2:
      stereo_frame_pass(samples, frames, levels);
      break;
    default:
      frame_pass<0>(samples, frames, levels);
      break;
  }
  // Both passes have written sample_peak_ back by now, so the peak handed on already covers this
  // block.
  levels_->hand_over(frames, sample_peak_);
  sample_frames_ += frames;
}

// The per-sample measures in stream order: peaks, sums and K-weighting,
// giving each frame's energy. Also lays the clamped samples out per channel
// (channel c at c * block_frames_) and the energies for the level worker. kChannels is the channel
// count when fixed at compile time, 0 otherwise.
template <std::size_t kChannels>
void AnalysisAccumulator::frame_pass(const double* samples, std::size_t frames,
                                     const LevelWorker::Buffers& levels) {
  // The local state arrays below have kMaxUnrolledChannels entries; a larger kChannels would run
  // past their end.
  static_assert(kChannels <= kMaxUnrolledChannels);
  const std::size_t channels = kChannels == 0 ? std::size_t{channels_} : kChannels;
  const BiquadCoefficients shelf = filter_.shelf;
  const BiquadCoefficients high_pass = filter_.high_pass;

  std::array<double, kMaxUnrolledChannels> local_shelf_z1{};
  std::array<double, kMaxUnrolledChannels> local_shelf_z2{};
  std::array<double, kMaxUnrolledChannels> local_high_pass_z1{};
  std::array<double, kMaxUnrolledChannels> local_high_pass_z2{};
  // With kChannels 0 these pointers stay on the member vectors and the filter state is updated in
  // place. With a fixed count they are turned to the local copies, which must be written back
  // after the loop or the next block would start from stale state.
  double* shelf_z1 = shelf_z1_.data();
  double* shelf_z2 = shelf_z2_.data();
  double* high_pass_z1 = high_pass_z1_.data();
  double* high_pass_z2 = high_pass_z2_.data();
  if constexpr (kChannels != 0) {
    std::copy_n(shelf_z1_.data(), kChannels, local_shelf_z1.data());
    std::copy_n(shelf_z2_.data(), kChannels, local_shelf_z2.data());
    std::copy_n(high_pass_z1_.data(), kChannels, local_high_pass_z1.data());
    std::copy_n(high_pass_z2_.data(), kChannels, local_high_pass_z2.data());
    shelf_z1 = local_shelf_z1.data();
    shelf_z2 = local_shelf_z2.data();
    high_pass_z1 = local_high_pass_z1.data();
    high_pass_z2 = local_high_pass_z2.data();
  }
  const double* weights = channel_weights_.data();
  double* planar = levels.samples;
  // The stride is the full block length even when fewer frames are measured, so a channel's place
  // does not depend on frames. With 3 channels it is 1365, and frame 10 of channel 2 lands at
  // 2740.
  const std::size_t stride = block_frames_;
  double* energies = levels.energies;

  double sample_peak = sample_peak_;
  double sum_of_squares = sum_of_squares_;
  double left_sum_of_squares = left_sum_of_squares_;
  double right_sum_of_squares = right_sum_of_squares_;
  double cross_sum = cross_sum_;

  for (std::size_t f = 0; f < frames; ++f) {
    const double* frame = samples + f * channels;
    double energy = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      const double x = clamp_unit(frame[c]);
      sample_peak = std::max(sample_peak, std::abs(x));
      sum_of_squares += x * x;
      planar[c * stride + f] = x;
      // The shelf's output feeds the high-pass. Each channel has its own two state values per
      // filter, and samples must pass in stream order.
      const double shelved = run_biquad(shelf, x, shelf_z1[c], shelf_z2[c]);
      const double y = run_biquad(high_pass, shelved, high_pass_z1[c], high_pass_z2[c]);
      energy += weights[c] * (y * y);
    }
    energies[f] = energy;
    // With more than two channels, only the first two enter the left, right and cross sums.
    if (channels >= 2) {
      const double l = clamp_unit(frame[0]);
      const double r = clamp_unit(frame[1]);
      left_sum_of_squares += l * l;
      right_sum_of_squares += r * r;
      cross_sum += l * r;
    }
  }

  if constexpr (kChannels != 0) {
    std::copy_n(local_shelf_z1.data(), kChannels, shelf_z1_.data());
    std::copy_n(local_shelf_z2.data(), kChannels, shelf_z2_.data());
    std::copy_n(local_high_pass_z1.data(), kChannels, high_pass_z1_.data());
    std::copy_n(local_high_pass_z2.data(), kChannels, high_pass_z2_.data());
  }
  sample_peak_ = sample_peak;
  sum_of_squares_ = sum_of_squares;
  left_sum_of_squares_ = left_sum_of_squares;
  right_sum_of_squares_ = right_sum_of_squares;
  cross_sum_ = cross_sum;
  // Counts samples over all channels, matching sum_of_squares_, since finish divides one by the
  // other for the RMS.
  sample_count_ += static_cast<std::uint64_t>(frames) * channels;
}

// The same measures for two channels side by side: each lane does exactly
// what the scalar code does for its channel, so the results are the same bits.
void AnalysisAccumulator::stereo_frame_pass(const double* samples, std::size_t frames,
                                            const LevelWorker::Buffers& levels) {
  const BiquadCoefficients& shelf = filter_.shelf;
  const BiquadCoefficients& high_pass = filter_.high_pass;
  Pair shelf_z1 = {shelf_z1_[0], shelf_z1_[1]};
  Pair shelf_z2 = {shelf_z2_[0], shelf_z2_[1]};
  Pair high_pass_z1 = {high_pass_z1_[0], high_pass_z1_[1]};
  Pair high_pass_z2 = {high_pass_z2_[0], high_pass_z2_[1]};
  const Pair weights = {channel_weights_[0], channel_weights_[1]};
  const Pair lowest = {-1.0, -1.0};
  const Pair highest = {1.0, 1.0};
  const Pair zero = {0.0, 0.0};
  double* left = levels.samples;
  double* right = levels.samples + block_frames_;
  double* energies = levels.energies;

  // Both lanes start from the shared peak and are merged again after the loop.
  Pair peak = {sample_peak_, sample_peak_};
  Pair channel_squares = {left_sum_of_squares_, right_sum_of_squares_};
  double sum_of_squares = sum_of_squares_;
  double cross_sum = cross_sum_;

  for (std::size_t f = 0; f < frames; ++f) {
    Pair x;
    std::memcpy(&x, samples + 2 * f, sizeof x);
    // Clamps each lane: {0.5, -1.5} becomes {0.5, -1}, adding 0.25 and 1 to the squares and -0.5
    // to the cross sum, and raising the second lane's peak to 1.
    x = x < lowest ? lowest : (x > highest ? highest : x);
    const Pair magnitude = x < zero ? -x : x;
    peak = magnitude > peak ? magnitude : peak;
    const Pair square = x * x;
    // Two separate additions, left then right, as in frame_pass. Adding the two squares to each
    // other first could round differently and break the bit-for-bit match.
    sum_of_squares += square[0];
    sum_of_squares += square[1];
    channel_squares += square;
    cross_sum += x[0] * x[1];
    left[f] = x[0];
    right[f] = x[1];

    const Pair shelved = shelf.b0 * x + shelf_z1;
    // The first state takes the old value of the second, so it must be updated before the second
    // is overwritten.
    shelf_z1 = shelf_z2 + shelf.b1 * x - shelf.a1 * shelved;
    shelf_z2 = shelf.b2 * x - shelf.a2 * shelved;
    const Pair y = high_pass.b0 * shelved + high_pass_z1;
    high_pass_z1 = high_pass_z2 + high_pass.b1 * shelved - high_pass.a1 * y;
    high_pass_z2 = high_pass.b2 * shelved - high_pass.a2 * y;
    const Pair weighted = weights * (y * y);
    energies[f] = weighted[0] + weighted[1];
  }

  shelf_z1_ = {shelf_z1[0], shelf_z1[1]};
  shelf_z2_ = {shelf_z2[0], shelf_z2[1]};
  high_pass_z1_ = {high_pass_z1[0], high_pass_z1[1]};
  high_pass_z2_ = {high_pass_z2[0], high_pass_z2[1]};
  sample_peak_ = std::max(peak[0], peak[1]);
  sum_of_squares_ = sum_of_squares;
  left_sum_of_squares_ = channel_squares[0];
  right_sum_of_squares_ = channel_squares[1];
  cross_sum_ = cross_sum;
  sample_count_ += static_cast<std::uint64_t>(frames) * 2;
}

// Ends the measurement. The level worker is finished before its loudness windows are read further
// down.
AudioAnalysisResult AnalysisAccumulator::finish() && {
  measure_gathered();
  const double true_peak = levels_->finish();

  AudioAnalysisResult result;
  result.sample_rate = sample_rate_;
  result.channels = channels_;
  result.sample_frames = sample_frames_;

  const double rms =
      sample_count_ > 0 ? std::sqrt(sum_of_squares_ / static_cast<double>(sample_count_)) : 0.0;
  // Left unset for mono and when either channel is silent, where the quotient would be 0/0. Equal
  // channels give 1, inverted ones -1; the clamp catches rounding just beyond those ends.
  if (channels_ >= 2 && left_sum_of_squares_ * right_sum_of_squares_ > 0.0) {
    result.stereo_correlation =
        std::clamp(cross_sum_ / std::sqrt(left_sum_of_squares_ * right_sum_of_squares_), -1.0, 1.0);
  }

  result.duration_seconds =
      sample_rate_ == 0 ? 0.0
                        : static_cast<double>(sample_frames_) / static_cast<double>(sample_rate_);
  result.sample_peak = sample_peak_;
  result.sample_peak_dbfs = amplitude_to_db(sample_peak_);
  result.rms = rms;
  result.rms_dbfs = amplitude_to_db(rms);
  result.true_peak = true_peak;
  result.true_peak_dbtp = amplitude_to_db(true_peak);
  result.integrated_lufs = integrated_loudness(levels_->windows().momentary_blocks());
  result.loudness_range_lu = loudness_range(levels_->windows().short_term_blocks());
  result.true_peak_oversampling_factor = static_cast<std::uint16_t>(kTruePeakOversampling);
  // Last, so the worker thread has had the longest to catch up.
  if (consumers_) {
    // Without consumers this is skipped, so musical_analysis stays unset rather than holding an
    // empty analysis.
    ConsumerResults consumed = consumers_->finish(sample_frames_);
    result.overview = std::move(consumed.problem_map.overview);
    result.issue_markers = std::move(consumed.problem_map.issue_markers);
    result.musical_analysis = std::move(consumed.musical_analysis);
  }
  return result;
}

}  // namespace quenbar::audio::metrics
