#include "core/audio/playback/load_source.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/measure_source.hpp"

namespace quenbar::audio::playback {
namespace {

constexpr std::size_t kWidenFrames = 4096;

// Measures whole frames of a sample buffer that another thread is filling, on a thread of its
// own. The buffer must not move while the thread runs: the decoder reserved it whole.
class Measurer {
 public:
  Measurer(std::uint32_t rate, std::uint16_t channels, const float* samples)
      : channels_(channels),
        samples_(samples),
        accumulator_(rate, channels, metrics::MeasurementScope::levels_only),
        thread_([this] { run(); }) {}
  ~Measurer() { stop(); }
  Measurer(const Measurer&) = delete;
  Measurer& operator=(const Measurer&) = delete;

  // The first `count` samples are decoded; only whole frames of them are measured.
  void publish(std::size_t count) {
    {
      std::lock_guard lock(mutex_);
      ready_ = count - count % channels_;
    }
    wake_.notify_one();
  }

  // Measures what was published, then ends the thread; answers how many samples it measured.
  std::size_t stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
      thread_.join();
    }
    return measured_;
  }

  // After stop: the caller goes on pushing on its own thread.
  metrics::AnalysisAccumulator& accumulator() { return accumulator_; }

 private:
  void run() {
    std::vector<double> block(kWidenFrames * channels_);
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return done_ || ready_ > measured_; });
      const std::size_t ready = ready_;
      if (ready == measured_) {
        return;  // done, and everything published is measured
      }
      lock.unlock();
      while (measured_ < ready) {
        const std::size_t length = std::min(block.size(), ready - measured_);
        std::copy_n(samples_ + measured_, length, block.begin());
        accumulator_.push_frames(std::span<const double>(block.data(), length));
        measured_ += length;
      }
      lock.lock();
    }
  }

  std::size_t channels_;
  const float* samples_;
  metrics::AnalysisAccumulator accumulator_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t ready_ = 0;
  bool done_ = false;
  std::size_t measured_ = 0;  // the thread's own until it ends
  std::thread thread_;        // last: starts once everything else is made
};

// Widens and pushes samples that the measuring thread did not reach.
void push_widened(metrics::AnalysisAccumulator& accumulator, std::span<const float> samples,
                  std::size_t channels) {
  std::vector<double> block(kWidenFrames * channels);
  for (std::size_t start = 0; start < samples.size(); start += block.size()) {
    const std::size_t length = std::min(block.size(), samples.size() - start);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start), length, block.begin());
    accumulator.push_frames(std::span<const double>(block.data(), length));
  }
}

}  // namespace

PlaybackSource load_source(std::string_view path) {
  pcm::PcmAudio audio;  // first: outlives the thread that reads it
  std::optional<Measurer> measurer;
  pcm::fill_pcm_audio(path, audio, [&](const pcm::PcmAudio& filling, std::size_t incoming) {
    const std::vector<float>& samples = filling.samples;
    if (!measurer) {
      if (samples.empty() && samples.capacity() > 0 && filling.sample_rate > 0 &&
          filling.channels > 0) {
        measurer.emplace(filling.sample_rate, filling.channels, samples.data());
      }
      return;
    }
    measurer->publish(samples.size());
    if (samples.size() + incoming > samples.capacity()) {
      // More than the file told: the samples are about to move, so the rest is measured here
      // once they are whole.
      measurer->stop();
    }
  });
  if (!measurer || !measurable(audio.sample_rate, audio.channels, audio.samples.size())) {
    return measure_source(std::move(audio));
  }
  const std::size_t measured = measurer->stop();
  push_widened(measurer->accumulator(), std::span<const float>(audio.samples).subspan(measured),
               audio.channels);
  std::optional<metrics::AudioAnalysisResult> result = std::move(measurer->accumulator()).finish();
  return finish_source(std::move(audio), result);
}

}  // namespace quenbar::audio::playback
