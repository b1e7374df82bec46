#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/audio/metrics/consumer_placement.hpp"
#include "core/audio/metrics/loudness_windows.hpp"
#include "core/concurrency/block_queue.hpp"

namespace quenbar::audio::metrics {

// The engine's measures that need nothing of its filters' state: the true peak
// (from the clamped samples) and the loudness windows (from the frame
// energies), on a thread of their own where the placement allows. With two
// channels or more, the second half of the channels' true peak runs on one
// more thread: the first thread hands each block on once its half is done.
// Blocks are measured in stream order with exactly the steps the engine would
// take inline, and the true peak is the largest of all channels' values, so
// the values are the same to the bit however the channels are shared out.
//
// The engine lays each block out into buffers of the worker's and hands them
// over; only a few exist, so memory stays bounded however far the engine gets
// ahead. Used by one engine thread at a time. Destroying the worker without
// finish stops its thread after the block it is on.
class LevelWorker {
 public:
  struct Buffers {
    double* samples;   // the clamped samples, channel c at c * block_frames
    double* energies;  // one per frame
  };

  LevelWorker(std::uint32_t sample_rate, std::uint16_t channels, std::size_t block_frames,
              ConsumerPlacement placement);
  ~LevelWorker();

  LevelWorker(const LevelWorker&) = delete;
  LevelWorker& operator=(const LevelWorker&) = delete;

  // Where to lay out the next block. Waits while every buffer is still queued
  // for the thread.
  Buffers next_buffers();

  // Hands over the block laid out in the buffers of the last next_buffers(),
  // with the largest sample magnitude of the stream up to its end.
  void hand_over(std::size_t frames, double sample_peak);

  // Waits until every block handed over is measured.
  void catch_up();

  // Measures the span after the stream's end (taken as silence), ends the
  // thread and gives the true peak. Call once.
  double finish();

  // The windows' blocks so far; read after catch_up or finish.
  [[nodiscard]] const LoudnessWindows& windows() const { return windows_; }

 private:
  struct Block {
    std::vector<double> samples;
    std::vector<double> energies;
    std::size_t frames = 0;
    double sample_peak = 0.0;
  };

  static constexpr std::size_t kBuffers = 8;
  static constexpr std::size_t kWakeAfter = kBuffers / 2;

  void start_thread();
  void stop_thread(bool drain);
  void run();
  void run_split();
  // Measures channels [first, last) of the block into true_peak.
  void measure_channels(const Block& block, std::size_t first, std::size_t last, double& true_peak);
  void scan(std::size_t first, std::size_t last, std::size_t outputs, double& true_peak);

  std::size_t channels_;
  std::size_t block_frames_;
  bool use_thread_;
  // The channels from here on go to the second thread while it runs.
  std::size_t split_;

  // Touched by the measuring side only (each thread its own channels). Per
  // channel, the samples being measured behind the 11 before them, one channel
  // after the other.
  std::size_t stride_;
  std::vector<double> input_;
  double true_peak_ = 0.0;
  double split_true_peak_ = 0.0;  // the second thread's channels
  LoudnessWindows windows_;

  // Until the thread starts, every block is laid out in the queue's first slot
  // and measured there without being queued.
  concurrency::BlockQueue<Block> queue_{kBuffers, kWakeAfter};
  Block* laying_out_ = nullptr;
  // The first thread hands each block on by swapping its samples with a free
  // slot's here, so nothing is copied.
  concurrency::BlockQueue<Block> split_queue_{kBuffers, kWakeAfter};
  std::thread split_thread_;
  std::thread thread_;
};

}  // namespace quenbar::audio::metrics
