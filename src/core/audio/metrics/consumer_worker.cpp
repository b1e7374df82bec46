#include "core/audio/metrics/consumer_worker.hpp"

#include <algorithm>
#include <new>
#include <span>
#include <system_error>
#include <utility>

namespace quenbar::audio::metrics {

ConsumerWorker::ConsumerWorker(std::uint32_t sample_rate, std::uint16_t channels,
                               std::size_t block_samples, ConsumerPlacement placement)
    : inspector_(sample_rate, channels),
      problem_map_(sample_rate, channels),
      channels_(channels),
      block_samples_(block_samples),
      spectrum_frames_(inspector_.max_analysis_frames()),
      use_thread_(placement == ConsumerPlacement::worker_thread && channels > 0) {
  // Never empty, so a buffer has an address even with no channels.
  const std::size_t length = std::max<std::size_t>(block_samples, 1);
  for (std::size_t b = 0; b < (use_thread_ ? kBuffers : 1); ++b) {
    buffers_[b].assign(length, 0.0);
  }
}

ConsumerWorker::~ConsumerWorker() {
  stop_thread(false);
}

double* ConsumerWorker::next_buffer() {
  if (!thread_.joinable()) {
    return buffers_[0].data();
  }
  // Block `handed` goes where block handed - kBuffers was, which must be done.
  const std::uint64_t handed = handed_.load(std::memory_order_relaxed);
  sleep_until(engine_bell_, [&] { return handed - done_.load() < kBuffers; });
  return buffers_[handed % kBuffers].data();
}

void ConsumerWorker::hand_over(std::size_t frames, std::uint64_t first_frame) {
  // A stream shorter than one block never starts the thread.
  if (use_thread_ && !thread_.joinable() && frames * channels_ == block_samples_) {
    start_thread();
  }
  if (!thread_.joinable()) {
    consume(buffers_[0].data(), Block{frames, first_frame, true}, true);
    return;
  }

  const std::uint64_t handed = handed_.load(std::memory_order_relaxed);
  const std::size_t slot = handed % kBuffers;
  const Block block{frames, first_frame, first_frame >= spectrum_frames_};
  blocks_[slot] = block;
  handed_.store(handed + 1);
  if (handed + 1 - done_.load() >= kWakeAfter) {
    ring(worker_bell_);
  }
  if (!block.with_problem_map) {
    // The problem map's blocks before this one were all pushed here, so it
    // still takes them in order once the worker takes it over.
    consume(buffers_[slot].data(), Block{frames, first_frame, true}, false);
  }
}

ConsumerResults ConsumerWorker::finish(std::uint64_t total_frames) {
  stop_thread(true);
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  ConsumerResults results;
  results.problem_map = std::move(problem_map_).finish(total_frames);
  results.musical_analysis = inspector_.finish();
  return results;
}

void ConsumerWorker::consume(const double* samples, const Block& block, bool with_inspector) {
  if (with_inspector) {
    inspector_.push_frames(std::span<const double>(samples, block.frames * channels_));
  }
  if (block.with_problem_map) {
    problem_map_.push_frames(samples, block.frames, block.first_frame);
  }
}

void ConsumerWorker::start_thread() {
  // Blocks so far went inline through buffer 0; the queue starts there.
  handed_.store(0);
  done_.store(0);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: everything runs inline, with the same result.
    use_thread_ = false;
  } catch (const std::bad_alloc&) {
    use_thread_ = false;
  }
}

void ConsumerWorker::stop_thread(bool drain) {
  if (!thread_.joinable()) {
    return;
  }
  (drain ? closing_ : abandoning_).store(true);
  ring(worker_bell_);
  thread_.join();
}

void ConsumerWorker::run() {
  std::uint64_t done = done_.load(std::memory_order_relaxed);
  while (true) {
    sleep_until(worker_bell_,
                [&] { return handed_.load() != done || closing_.load() || abandoning_.load(); });
    const std::uint64_t handed = handed_.load();
    if (abandoning_.load() || handed == done) {
      return;
    }
    for (; done != handed && !abandoning_.load(); ++done) {
      const std::size_t slot = done % kBuffers;
      if (!failure_) {
        try {
          consume(buffers_[slot].data(), blocks_[slot], true);
        } catch (...) {
          // Reported by finish; later blocks pass unmeasured so the engine never stalls.
          failure_ = std::current_exception();
        }
      }
      done_.store(done + 1);
      if (handed_.load() - (done + 1) <= kBuffers - kWakeAfter) {
        ring(engine_bell_);
      }
    }
  }
}

// A sleeper says it sleeps before its last look at the condition, and a ringer
// makes its progress before looking whether anyone sleeps (all sequentially
// consistent), so one of the two always sees the other: no wake-up is lost.
template <class Ready>
void ConsumerWorker::sleep_until(Doorbell& bell, Ready ready) {
  while (!ready()) {
    const std::uint32_t rings = bell.rings.load();
    bell.sleeping.store(true);
    if (!ready()) {
      bell.rings.wait(rings);
    }
    bell.sleeping.store(false);
  }
}

void ConsumerWorker::ring(Doorbell& bell) {
  if (bell.sleeping.load()) {
    bell.rings.fetch_add(1);
    bell.rings.notify_one();
  }
}

}  // namespace quenbar::audio::metrics
