#include "core/audio/metrics/true_peak_worker.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/audio/metrics/true_peak_interpolator.hpp"

namespace quenbar::audio::metrics {

namespace {

// Inputs before the newest that one interpolated value depends on.
constexpr std::size_t kHistory = kTruePeakTaps - 1;
// A stretch of input can raise the true peak only when this multiple of its
// largest magnitude exceeds it; the margin over the filter's gain covers the
// rounding of the sums, so skipped stretches provably change nothing.
constexpr double kTruePeakSkipBound = kTruePeakGainBound * (1.0 + 1e-9);
// Interpolated values tested together against that bound.
constexpr std::size_t kSkipSpan = 32;

}  // namespace

// Four lanes in one register where the processor has them. Not fused
// multiply-add: the sums must round exactly like the scalar formula.
// Not under ThreadSanitizer: the clone resolver runs before it starts and crashes.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUENBAR_WIDE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUENBAR_WIDE_VECTOR_CLONES
#endif

QUENBAR_WIDE_VECTOR_CLONES double true_peak_scan(const double* input, std::size_t outputs,
                                                 double true_peak) {
  using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
  constexpr std::size_t kLanes = 4;
  const auto& h = kTruePeakPhases;

  for (std::size_t start = 0; start < outputs; start += kSkipSpan) {
    const std::size_t count = std::min(kSkipSpan, outputs - start);
    const double* span = input + start;
    double loudest = 0.0;
    for (std::size_t i = 0; i < count + kHistory; ++i) {
      loudest = std::max(loudest, std::abs(span[i]));
    }
    if (loudest * kTruePeakSkipBound <= true_peak) {
      continue;
    }

    // Lanes are consecutive inputs; one sum per phase.
    Lanes high = {0.0, 0.0, 0.0, 0.0};
    Lanes low = {0.0, 0.0, 0.0, 0.0};
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
      const double* newest = span + i + kHistory;
      Lanes x;
      std::memcpy(&x, newest, sizeof x);
      Lanes p0 = x * h[0][0];
      Lanes p1 = x * h[1][0];
      Lanes p2 = x * h[2][0];
      Lanes p3 = x * h[3][0];
      for (std::size_t j = 1; j < kTruePeakTaps; ++j) {
        std::memcpy(&x, newest - j, sizeof x);
        p0 += x * h[0][j];
        p1 += x * h[1][j];
        p2 += x * h[2][j];
        p3 += x * h[3][j];
      }
      for (const Lanes& p : {p0, p1, p2, p3}) {
        high = high > p ? high : p;
        low = low < p ? low : p;
      }
    }
    double peak = 0.0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      peak = std::max({peak, high[lane], -low[lane]});
    }
    for (; i < count; ++i) {
      const double* newest = span + i + kHistory;
      for (std::size_t k = 0; k < kTruePeakOversampling; ++k) {
        double y = newest[0] * h[k][0];
        for (std::size_t j = 1; j < kTruePeakTaps; ++j) {
          y += newest[-static_cast<std::ptrdiff_t>(j)] * h[k][j];
        }
        peak = std::max(peak, std::abs(y));
      }
    }
    true_peak = std::max(true_peak, peak);
  }
  return true_peak;
}

TruePeakWorker::TruePeakWorker(std::uint16_t channels, std::size_t block_frames,
                               ConsumerPlacement placement)
    : channels_(channels),
      block_frames_(std::max<std::size_t>(block_frames, 1)),
      use_thread_(placement == ConsumerPlacement::worker_thread && channels > 0),
      // Room for the end-of-stream span of kHistory zeros as well.
      stride_(kHistory + std::max(block_frames_, kHistory)),
      input_(stride_ * channels, 0.0) {}

TruePeakWorker::~TruePeakWorker() {
  stop_thread(false);
}

double* TruePeakWorker::next_buffer() {
  laying_out_ = queue_.acquire();
  if (laying_out_ == nullptr) {
    throw std::logic_error("true-peak blocks laid out after the worker stopped");
  }
  if (laying_out_->samples.empty()) {
    // Never empty, so a buffer has an address even with no channels.
    laying_out_->samples.assign(std::max<std::size_t>(block_frames_ * channels_, 1), 0.0);
  }
  return laying_out_->samples.data();
}

void TruePeakWorker::hand_over(std::size_t frames, double sample_peak) {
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

double TruePeakWorker::finish() {
  stop_thread(true);
  // The stream is taken as silent after its end, as before its start, so the
  // interpolator also sees the span after the last samples.
  for (std::size_t c = 0; c < channels_; ++c) {
    std::fill_n(input_.data() + c * stride_ + kHistory, kHistory, 0.0);
  }
  scan(kHistory);
  return true_peak_;
}

void TruePeakWorker::measure(const Block& block) {
  // Every sample's own magnitude counts; knowing the block's loudest sample
  // first lets more quiet stretches skip the filter.
  true_peak_ = std::max(true_peak_, block.sample_peak);
  for (std::size_t c = 0; c < channels_; ++c) {
    std::copy_n(block.samples.data() + c * block_frames_, block.frames,
                input_.data() + c * stride_ + kHistory);
  }
  scan(block.frames);
}

// Runs the interpolator over the newest `outputs` inputs of every channel,
// then keeps the last 11 of them as the history of the next block.
void TruePeakWorker::scan(std::size_t outputs) {
  for (std::size_t c = 0; c < channels_; ++c) {
    double* input = input_.data() + c * stride_;
    true_peak_ = true_peak_scan(input, outputs, true_peak_);
    std::memmove(input, input + outputs, kHistory * sizeof(double));
  }
}

void TruePeakWorker::start_thread() {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: everything is measured inline, with the same result.
    use_thread_ = false;
  } catch (const std::bad_alloc&) {
    use_thread_ = false;
  }
}

void TruePeakWorker::stop_thread(bool drain) {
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

void TruePeakWorker::run() {
  while (const Block* block = queue_.front()) {
    measure(*block);
    queue_.pop();
  }
}

}  // namespace quenbar::audio::metrics
