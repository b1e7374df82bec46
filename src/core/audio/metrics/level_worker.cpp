#include "core/audio/metrics/level_worker.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/audio/metrics/true_peak_scan.hpp"
#include "core/concurrency/optional_thread.hpp"

namespace quenbar::audio::metrics {

namespace {

constexpr std::size_t kHistory = kTruePeakHistory;

}  // namespace

LevelWorker::LevelWorker(std::uint32_t sample_rate, std::uint16_t channels,
                         std::size_t block_frames, ConsumerPlacement placement)
    : channels_(channels),
      block_frames_(std::max<std::size_t>(block_frames, 1)),
      use_thread_(placement == ConsumerPlacement::worker_thread && channels > 0),
      // Room for the end-of-stream span of kHistory zeros as well.
      stride_(kHistory + std::max(block_frames_, kHistory)),
      input_(stride_ * channels, 0.0),
      windows_(sample_rate) {}

LevelWorker::~LevelWorker() {
  stop_thread(false);
}

LevelWorker::Buffers LevelWorker::next_buffers() {
  laying_out_ = queue_.acquire();
  if (laying_out_ == nullptr) {
    throw std::logic_error("level blocks laid out after the worker stopped");
  }
  if (laying_out_->samples.empty()) {
    // Never empty, so a buffer has an address even with no channels.
    laying_out_->samples.assign(std::max<std::size_t>(block_frames_ * channels_, 1), 0.0);
    laying_out_->energies.assign(block_frames_, 0.0);
  }
  return {laying_out_->samples.data(), laying_out_->energies.data()};
}

void LevelWorker::hand_over(std::size_t frames, double sample_peak) {
  laying_out_->frames = frames;
  laying_out_->sample_peak = sample_peak;
  // A stream shorter than one block never starts the thread.
  if (use_thread_ && !thread_.joinable() && frames == block_frames_) {
    start_thread();
  }
  if (!thread_.joinable()) {
    measure(*laying_out_);
    return;
  }
  queue_.push();
}

void LevelWorker::catch_up() {
  if (thread_.joinable()) {
    queue_.wait_until_drained();
  }
}

double LevelWorker::finish() {
  stop_thread(true);
  // The stream is taken as silent after its end, as before its start, so the
  // interpolator also sees the span after the last samples.
  for (std::size_t c = 0; c < channels_; ++c) {
    std::fill_n(input_.data() + c * stride_ + kHistory, kHistory, 0.0);
  }
  scan(kHistory);
  return true_peak_;
}

void LevelWorker::measure(const Block& block) {
  // Every sample's own magnitude counts; knowing the block's loudest sample
  // first lets more quiet stretches skip the filter.
  true_peak_ = std::max(true_peak_, block.sample_peak);
  for (std::size_t c = 0; c < channels_; ++c) {
    std::copy_n(block.samples.data() + c * block_frames_, block.frames,
                input_.data() + c * stride_ + kHistory);
  }
  scan(block.frames);
  windows_.push(block.energies.data(), block.frames);
}

// Runs the interpolator over the newest `outputs` inputs of every channel,
// then keeps the last 11 of them as the history of the next block.
void LevelWorker::scan(std::size_t outputs) {
  for (std::size_t c = 0; c < channels_; ++c) {
    double* input = input_.data() + c * stride_;
    true_peak_ = true_peak_scan(input, outputs, true_peak_);
    std::memmove(input, input + outputs, kHistory * sizeof(double));
  }
}

void LevelWorker::start_thread() {
  thread_ = concurrency::start_thread_if_possible([this] { run(); });
  use_thread_ = thread_.joinable();
}

void LevelWorker::stop_thread(bool drain) {
  if (!thread_.joinable()) {
    return;
  }
  if (drain) {
    queue_.close();
  } else {
    queue_.stop();
  }
  thread_.join();
}

void LevelWorker::run() {
  while (const Block* block = queue_.front()) {
    measure(*block);
    queue_.pop();
  }
}

}  // namespace quenbar::audio::metrics
