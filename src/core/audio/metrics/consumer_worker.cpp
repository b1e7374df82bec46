/*
 * Runs the musical inspector and the problem map over each block, either inline or as a two-stage
 * pipeline. The engine takes a slot, fills it and hands it over; run inspects it and swaps its
 * buffer into the mapping queue, where run_mapping picks it up. Failures on the threads are kept
 * until finish has joined both.
 */
#include "core/audio/metrics/consumer_worker.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/concurrency/two_stage_threads.hpp"

namespace quenbar::audio::metrics {

// No thread starts here. Zero channels rule threads out, since block_samples is then 0 and any
// block would pass for a full one in hand_over.
ConsumerWorker::ConsumerWorker(std::uint32_t sample_rate, std::uint16_t channels,
                               std::size_t block_samples, ConsumerPlacement placement)
    : inspector_(
          sample_rate, channels,
          placement == ConsumerPlacement::worker_thread
              ? musical_inspector::MusicalAnalysisAccumulator::spectrum_helpers_for_this_machine()
              : 0),
      problem_map_(sample_rate, channels),
      channels_(channels),
      block_samples_(block_samples),
      use_thread_(placement == ConsumerPlacement::worker_thread && channels > 0) {}

// The threads use the queues and both consumers through this, so they must be joined before those
// members go.
ConsumerWorker::~ConsumerWorker() {
  stop_thread(false);
}

void ConsumerWorker::next_slot() {
  // Block n goes where block n - kBuffers was, which must be done.
  gathering_ = queue_.acquire();
  if (gathering_ == nullptr) {
    throw std::logic_error("blocks gathered after the consumers stopped");
  }
}

double* ConsumerWorker::gathering_buffer() {
  // Reused slots can be empty too: run may have swapped in a mapping buffer that was never filled.
  if (gathering_->samples.empty()) {
    // Never empty, so a buffer has an address even with no channels.
    gathering_->samples.assign(std::max<std::size_t>(block_samples_, 1), 0.0);
  }
  return gathering_->samples.data();
}

double* ConsumerWorker::exchange_buffer(std::vector<double>& samples) {
  gathering_->samples.swap(samples);
  return gathering_->samples.data();
}

void ConsumerWorker::hand_over(std::size_t frames, std::uint64_t first_frame) {
  // A stream shorter than one block never starts the thread.
  if (use_thread_ && !thread_.joinable() && frames * channels_ == block_samples_) {
    start_thread();
  }
  const double* samples = gathering_->samples.data();
  // Also taken when the threads could not be started. An exception then leaves hand_over directly
  // instead of waiting for finish.
  if (!thread_.joinable()) {
    consume(samples, frames, first_frame);
    return;
  }

  // Filled in before push, after which the worker may read the slot.
  gathering_->frames = frames;
  gathering_->first_frame = first_frame;
  queue_.push();
}

ConsumerResults ConsumerWorker::finish(std::uint64_t total_frames) {
  // Joining first makes both failure pointers safe to read; the inspector's is reported ahead of
  // the problem map's.
  stop_thread(true);
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  if (mapping_failure_) {
    std::rethrow_exception(mapping_failure_);
  }
  ConsumerResults results;
  results.problem_map = std::move(problem_map_).finish(total_frames);
  results.musical_analysis = inspector_.finish();
  return results;
}

void ConsumerWorker::consume(const double* samples, std::size_t frames, std::uint64_t first_frame) {
  inspector_.push_frames(std::span<const double>(samples, frames * channels_));
  problem_map_.push_frames(samples, frames, first_frame);
}

void ConsumerWorker::start_thread() {
  // Without a thread of its own the problem map runs on the inspector's.
  use_thread_ = concurrency::start_two_stages(
      thread_, mapping_thread_, mapping_queue_, [this] { run(); }, [this] { run_mapping(); });
}

void ConsumerWorker::stop_thread(bool drain) {
  concurrency::stop_two_stages(thread_, mapping_thread_, queue_, mapping_queue_, drain);
}

void ConsumerWorker::run() {
  const bool hand_on = mapping_thread_.joinable();
  while (Block* block = queue_.front()) {
    if (!failure_) {
      try {
        inspector_.push_frames(
            std::span<const double>(block->samples.data(), block->frames * channels_));
        if (!hand_on) {
          problem_map_.push_frames(block->samples.data(), block->frames, block->first_frame);
        }
      } catch (...) {
        // Reported by finish; later blocks pass unmeasured so the engine never stalls.
        failure_ = std::current_exception();
      }
    }
    // Blocks are handed on even after the inspector has failed. The swap comes once the inspector
    // is done reading, and before pop returns the slot to the engine.
    if (hand_on) {
      if (Block* mapping = mapping_queue_.acquire()) {
        std::swap(mapping->samples, block->samples);
        mapping->frames = block->frames;
        mapping->first_frame = block->first_frame;
        mapping_queue_.push();
      }
    }
    queue_.pop();
  }
  if (hand_on) {
    // Lets the loop in run_mapping end once no more blocks can come.
    mapping_queue_.close();
  }
}

// Keeps popping after a failure, so the inspector's thread does not wait forever for a free slot.
void ConsumerWorker::run_mapping() {
  while (const Block* block = mapping_queue_.front()) {
    if (!mapping_failure_) {
      try {
        problem_map_.push_frames(block->samples.data(), block->frames, block->first_frame);
      } catch (...) {
        mapping_failure_ = std::current_exception();
      }
    }
    mapping_queue_.pop();
  }
}

}  // namespace quenbar::audio::metrics
