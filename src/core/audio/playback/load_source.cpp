#include "core/audio/playback/load_source.hpp"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/level_feed.hpp"
#include "core/audio/playback/measure_source.hpp"

namespace quenbar::audio::playback {
namespace {

// Measures whole frames of a sample buffer that another thread is filling, on a thread of its
// own. The buffer must not move while the thread runs: the decoder reserved it whole.
class Measurer {
 public:
  Measurer(std::uint32_t rate, std::uint16_t channels, const float* samples)
      : channels_(channels), samples_(samples), feed_(rate, channels), thread_([this] { run(); }) {}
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
  LevelFeed& feed() { return feed_; }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return done_ || ready_ > measured_; });
      const std::size_t ready = ready_;
      if (ready == measured_) {
        return;  // done, and everything published is measured
      }
      lock.unlock();
      feed_.push(samples_ + measured_, ready - measured_);
      measured_ = ready;
      lock.lock();
    }
  }

  std::size_t channels_;
  const float* samples_;
  LevelFeed feed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t ready_ = 0;
  bool done_ = false;
  std::size_t measured_ = 0;  // the thread's own until it ends
  std::thread thread_;        // last: starts once everything else is made
};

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
  // What the measuring thread did not reach.
  LevelFeed& feed = measurer->feed();
  feed.push(audio.samples.data() + measured, audio.samples.size() - measured);
  std::optional<metrics::AudioAnalysisResult> result = std::move(feed).finish();
  return finish_source(std::move(audio), result);
}

}  // namespace quenbar::audio::playback
