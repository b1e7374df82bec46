#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/audio/metrics/consumer_worker.hpp"
#include "core/audio/metrics/finite_sample.hpp"
#include "core/audio/metrics/k_weighting_filter.hpp"
#include "core/audio/metrics/level_worker.hpp"
#include "core/audio/metrics/measurement_scope.hpp"

namespace quenbar::audio::metrics {

// The one place where audio is measured: a single pass over the frames of a
// stream gives sample and true peak, RMS, gated integrated loudness, loudness
// range and stereo correlation, and drives the problem map and the musical
// inspector with the same frames. Belongs to one caller and one thread at a time.
//
// A sample that is not a finite number is taken as finite_sample says (NaN as
// 0, infinity as full scale) by every measure, and the problem map and musical
// inspector receive it so too, so no record ever carries a non-finite value.
// Otherwise they see the samples unclamped; the engine's own measures clamp to
// -1..1.
//
// Frames are gathered into short blocks and measured a block at a time; the
// result is exactly that of measuring each frame as it arrives. The musical
// inspector and the problem map take the same blocks partly on a worker
// thread of the accumulator's own (see ConsumerWorker), and the true peak and
// loudness windows on another (see LevelWorker), with the same result to the
// bit as inline.
// Dropping the accumulator without finish stops those threads.
//
// With MeasurementScope::levels_only there is no problem map, no musical inspector and no
// thread for them: the result's overview, issue markers and musical analysis stay empty,
// everything else is the same bits.
class AnalysisAccumulator {
 public:
  AnalysisAccumulator(std::uint32_t sample_rate, std::uint16_t channels,
                      MeasurementScope scope = MeasurementScope::full)
      : AnalysisAccumulator(sample_rate, channels, ConsumerPlacement::worker_thread, scope) {}
  // With the worker thread chosen explicitly; for tests and benchmarks.
  AnalysisAccumulator(std::uint32_t sample_rate, std::uint16_t channels,
                      ConsumerPlacement placement, MeasurementScope scope = MeasurementScope::full);

  // One interleaved frame; a frame whose length is not the channel count is
  // ignored completely. Inline: it only gathers the frame.
  void push_frame(std::span<const double> frame) {
    if (frame.size() != channels_) {
      return;
    }
    if (gathered_ == nullptr) {
      gathered_ = gathering_buffer();
    }
    double* out = gathered_ + gathered_frames_ * channels_;
    for (std::size_t c = 0; c < frame.size(); ++c) {
      out[c] = finite_sample(frame[c]);
    }
    if (++gathered_frames_ == block_frames_) {
      measure_gathered();
    }
  }

  // Many interleaved frames at once, with the same result as pushing them one
  // by one. A trailing partial frame is ignored, as is everything with 0 channels.
  void push_frames(std::span<const double> interleaved);

  // Frames per block: the engine measures a block at a time.
  static std::size_t block_frames_for(std::uint16_t channels);

  // One block of interleaved frames whose samples are all finite, with the same
  // result as push_frames. When no frames are waiting and samples holds exactly
  // one block, the block is taken without copying: samples then holds a free
  // buffer of the engine's instead (possibly empty). Otherwise it is pushed as
  // push_frames would.
  void push_block(std::vector<double>& samples);

  AudioAnalysisResult finish() &&;

  // Mean frame energies of the 400 ms gating blocks and the 3 s loudness-range
  // blocks taken so far (gathered frames are measured first).
  std::span<const double> momentary_blocks();
  std::span<const double> short_term_blocks();

 private:
  double* gathering_buffer() {
    return consumers_ ? consumers_->gathering_buffer() : own_block_.data();
  }
  void measure_gathered();
  void measure_block(const double* samples, std::size_t frames);
  template <std::size_t kChannels>
  void frame_pass(const double* samples, std::size_t frames, const LevelWorker::Buffers& levels);
  void stereo_frame_pass(const double* samples, std::size_t frames,
                         const LevelWorker::Buffers& levels);

  std::uint32_t sample_rate_;
  std::uint16_t channels_;

  std::size_t block_frames_;
  // The problem map and the musical inspector, on the heap, so the accumulator
  // moves freely while the worker thread runs. Null when only levels are measured.
  std::unique_ptr<ConsumerWorker> consumers_;
  // Without consumers, the one buffer frames are gathered into.
  std::vector<double> own_block_;
  // Frames waiting to be measured, interleaved, non-finite samples already mapped,
  // in a buffer of the consumers' (or own_block_); null until the current slot's buffer is needed.
  double* gathered_ = nullptr;
  std::size_t gathered_frames_ = 0;
  // The true peak and the loudness windows, measured from the clamped samples
  // and the frame energies the frame pass lays out.
  std::unique_ptr<LevelWorker> levels_;

  KWeightingFilter filter_;
  // Per-channel state, one array per quantity.
  std::vector<double> shelf_z1_;
  std::vector<double> shelf_z2_;
  std::vector<double> high_pass_z1_;
  std::vector<double> high_pass_z2_;
  std::vector<double> channel_weights_;

  std::uint64_t sample_frames_ = 0;
  std::uint64_t sample_count_ = 0;
  double sample_peak_ = 0.0;
  double sum_of_squares_ = 0.0;
  double left_sum_of_squares_ = 0.0;
  double right_sum_of_squares_ = 0.0;
  double cross_sum_ = 0.0;
};

}  // namespace quenbar::audio::metrics
