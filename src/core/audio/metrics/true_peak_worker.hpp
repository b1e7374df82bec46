#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/audio/metrics/consumer_placement.hpp"
#include "core/concurrency/block_queue.hpp"

namespace quenbar::audio::metrics {

// Largest magnitude of the interpolated values for `outputs` inputs of one
// channel, or true_peak if that is larger. input holds the 11 inputs before
// them, then the inputs; phase k of input n is the sum over j, in j order, of
// kTruePeakPhases[k][j] * x[n - j]. Stretches too quiet to reach true_peak
// are skipped, which provably changes nothing.
double true_peak_scan(const double* input, std::size_t outputs, double true_peak);

// The engine's true-peak measure, on a thread of its own where the placement
// allows: the interpolator is the costliest of the engine's measures and needs
// nothing of the others but the clamped samples and the sample peak so far.
// Blocks are measured in stream order with exactly the steps the engine would
// take inline, so the value is the same to the bit.
//
// The engine lays each block's clamped samples out per channel into a buffer
// of the worker's (channel c at c * block_frames) and hands it over; only a
// few buffers exist, so memory stays bounded however far the engine gets
// ahead. Used by one engine thread at a time. Destroying the worker without
// finish stops its thread after the block it is on.
class TruePeakWorker {
 public:
  TruePeakWorker(std::uint16_t channels, std::size_t block_frames, ConsumerPlacement placement);
  ~TruePeakWorker();

  TruePeakWorker(const TruePeakWorker&) = delete;
  TruePeakWorker& operator=(const TruePeakWorker&) = delete;

  // Where to lay out the next block, channels times block_frames long. Waits
  // while every buffer is still queued for the thread.
  double* next_buffer();

  // Hands over the block laid out in the buffer of the last next_buffer(),
  // with the largest sample magnitude of the stream up to its end.
  void hand_over(std::size_t frames, double sample_peak);

  // Measures the span after the stream's end (taken as silence), ends the
  // thread and gives the true peak. Call once.
  double finish();

 private:
  struct Block {
    std::vector<double> samples;
    std::size_t frames = 0;
    double sample_peak = 0.0;
  };

  static constexpr std::size_t kBuffers = 8;
  static constexpr std::size_t kWakeAfter = kBuffers / 2;

  void start_thread();
  void stop_thread(bool drain);
  void run();
  void measure(const Block& block);
  void scan(std::size_t outputs);

  std::size_t channels_;
  std::size_t block_frames_;
  bool use_thread_;

  // Per channel, the samples being measured behind the 11 before them, one
  // channel after the other; touched by the measuring side only.
  std::size_t stride_;
  std::vector<double> input_;
  double true_peak_ = 0.0;

  // Until the thread starts, every block is laid out in the queue's first slot
  // and measured there without being queued.
  concurrency::BlockQueue<Block> queue_{kBuffers, kWakeAfter};
  Block* laying_out_ = nullptr;
  std::thread thread_;
};

}  // namespace quenbar::audio::metrics
