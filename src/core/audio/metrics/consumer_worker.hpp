#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "core/audio/metrics/consumer_placement.hpp"
#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"
#include "core/audio/problem_map/problem_map_accumulator.hpp"
#include "core/concurrency/block_queue.hpp"

namespace quenbar::audio::metrics {

struct ConsumerResults {
  problem_map::ProblemMapResult problem_map;
  musical_inspector::MusicalAnalysisResult musical_analysis;
};

// Feeds every block the engine gathers to the musical inspector and the
// problem map, each on a worker thread of the engine's own where the placement
// allows, beside the engine's other measures: the inspector's thread passes
// each block on to the problem map's once it is done with it. Each consumer
// takes every block in stream order, so the results are the same bits as
// running both inline.
//
// The engine gathers each block straight into one of a few buffers and hands
// it over; memory stays at those buffers however far the engine gets ahead,
// since it waits for a free one. Used by one engine thread at a time.
// Destroying the worker without finish stops its thread after the block it is on.
class ConsumerWorker {
 public:
  // block_samples is the size of one full block (frames times channels).
  ConsumerWorker(std::uint32_t sample_rate, std::uint16_t channels, std::size_t block_samples,
                 ConsumerPlacement placement);
  ~ConsumerWorker();

  ConsumerWorker(const ConsumerWorker&) = delete;
  ConsumerWorker& operator=(const ConsumerWorker&) = delete;

  // Takes the slot for the next block. Waits while every slot is still queued
  // for the worker.
  void next_slot();

  // The slot's buffer to gather the block into, block_samples long. Made on
  // first use, so a slot that only ever takes whole blocks costs no memory here.
  double* gathering_buffer();

  // Takes a full block of samples without copying them: samples, block_samples
  // long, trades places with the slot's buffer and then holds a free buffer
  // (empty if it was never made). Gives the block's new place.
  double* exchange_buffer(std::vector<double>& samples);

  // Hands over the block in the slot of the last next_slot(); first_frame is
  // the index of its first frame. The caller may go on reading the block until
  // its next call to next_slot().
  void hand_over(std::size_t frames, std::uint64_t first_frame);

  // Waits for the blocks handed over, ends the thread and takes both results;
  // total_frames is the number of frames handed over. Call once.
  ConsumerResults finish(std::uint64_t total_frames);

 private:
  struct Block {
    std::vector<double> samples;  // block_samples long once used
    std::size_t frames = 0;
    std::uint64_t first_frame = 0;
  };

  // Blocks in flight: enough for the engine to go on while the inspector
  // works through a batch of spectra (about 28 blocks of samples at a time),
  // few enough that memory stays small (2 MiB of stereo at 64).
  static constexpr std::size_t kBuffers = 64;
  // Each side is woken only once the other has made this much headway, not at
  // every block, so the threads do not wake each other block by block.
  static constexpr std::size_t kWakeAfter = kBuffers / 2;

  // The problem map's blocks, handed on by the inspector's thread: enough that
  // the two threads wake each other once per 16 blocks.
  static constexpr std::size_t kMappingBuffers = 32;

  void start_thread();
  void run();
  void run_mapping();
  void stop_thread(bool drain);
  void consume(const double* samples, std::size_t frames, std::uint64_t first_frame);

  musical_inspector::MusicalAnalysisAccumulator inspector_;
  problem_map::ProblemMapAccumulator problem_map_;
  std::size_t channels_;
  std::size_t block_samples_;
  bool use_thread_;

  // Until the thread starts, every block is gathered into the queue's first
  // slot and consumed there without being queued.
  concurrency::BlockQueue<Block> queue_{kBuffers, kWakeAfter};
  Block* gathering_ = nullptr;  // the slot of the last next_slot()
  // The inspector's thread hands a block on by swapping its buffer with that of
  // a free slot here, so no sample is copied; the engine's slot then gathers
  // into the buffer the problem map is done with.
  concurrency::BlockQueue<Block> mapping_queue_{kMappingBuffers, kMappingBuffers / 2};
  // Set by the worker threads only, read by the engine after the joins.
  std::exception_ptr failure_;
  std::exception_ptr mapping_failure_;
  std::thread mapping_thread_;
  std::thread thread_;
};

}  // namespace quenbar::audio::metrics
