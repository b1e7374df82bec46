#include "core/audio/metrics/level_worker.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/audio/metrics/true_peak_scan.hpp"
#include "core/concurrency/two_stage_threads.hpp"

namespace quenbar::audio::metrics {

namespace {

constexpr std::size_t kHistory = kTruePeakHistory;
// Doubles per cache line: each channel's input starts on a line of its own, so
// the two threads never write the same line.
constexpr std::size_t kLineDoubles = 8;

}  // namespace

LevelWorker::LevelWorker(std::uint32_t sample_rate, std::uint16_t channels,
                         std::size_t block_frames, ConsumerPlacement placement)
    : channels_(channels),
      block_frames_(std::max<std::size_t>(block_frames, 1)),
      use_thread_(placement == ConsumerPlacement::worker_thread && channels > 0),
      split_(channels / 2 > 0 ? channels / 2 : channels),
      // Room for the end-of-stream span of kHistory zeros as well.
      stride_((kHistory + std::max(block_frames_, kHistory) + kLineDoubles - 1) / kLineDoubles *
              kLineDoubles),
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
  // Made on first use; the samples also after a swap with the second thread's
  // empty slot. Never empty, so a buffer has an address even with no channels.
  if (laying_out_->samples.empty()) {
    laying_out_->samples.assign(std::max<std::size_t>(block_frames_ * channels_, 1), 0.0);
  }
  if (laying_out_->energies.empty()) {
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
    measure_channels(*laying_out_, 0, channels_, true_peak_);
    windows_.push(laying_out_->energies.data(), laying_out_->frames);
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
  true_peak_ = std::max(true_peak_, split_true_peak_);
  scan(0, channels_, kHistory, true_peak_);
  return true_peak_;
}

void LevelWorker::measure_channels(const Block& block, std::size_t first, std::size_t last,
                                   double& true_peak) {
  // Every sample's own magnitude counts; knowing the block's loudest sample
  // first lets more quiet stretches skip the filter.
  true_peak = std::max(true_peak, block.sample_peak);
  for (std::size_t c = first; c < last; ++c) {
    std::copy_n(block.samples.data() + c * block_frames_, block.frames,
                input_.data() + c * stride_ + kHistory);
  }
  scan(first, last, block.frames, true_peak);
}

// Runs the interpolator over the newest `outputs` inputs of channels [first,
// last), then keeps the last 11 of them as the history of the next block.
void LevelWorker::scan(std::size_t first, std::size_t last, std::size_t outputs,
                       double& true_peak) {
  for (std::size_t c = first; c < last; ++c) {
    double* input = input_.data() + c * stride_;
    true_peak = true_peak_scan(input, outputs, true_peak);
    std::memmove(input, input + outputs, kHistory * sizeof(double));
  }
}

void LevelWorker::start_thread() {
  // Without the second thread, the first measures every channel.
  use_thread_ = concurrency::start_two_stages(
      thread_, split_thread_, split_queue_, [this] { run(); }, [this] { run_split(); },
      split_ < channels_);
}

void LevelWorker::stop_thread(bool drain) {
  concurrency::stop_two_stages(thread_, split_thread_, queue_, split_queue_, drain);
}

void LevelWorker::run() {
  const bool hand_on = split_thread_.joinable();
  const std::size_t last = hand_on ? split_ : channels_;
  while (Block* block = queue_.front()) {
    measure_channels(*block, 0, last, true_peak_);
    windows_.push(block->energies.data(), block->frames);
    if (hand_on) {
      if (Block* split = split_queue_.acquire()) {
        // The engine lays out into whatever buffer comes back, made anew if empty.
        std::swap(split->samples, block->samples);
        split->frames = block->frames;
        split->sample_peak = block->sample_peak;
        split_queue_.push();
      }
    }
    queue_.pop();
  }
  if (hand_on) {
    split_queue_.close();
  }
}

void LevelWorker::run_split() {
  while (const Block* block = split_queue_.front()) {
    measure_channels(*block, split_, channels_, split_true_peak_);
    split_queue_.pop();
  }
}

}  // namespace quenbar::audio::metrics
