// Small decoded files and helpers shared by the player's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::playback::testing {

// A sine at the given level, every channel alike.
inline pcm::PcmAudio sine(std::string path, std::uint32_t rate, std::uint16_t channels,
                          std::size_t frames, double amplitude = 0.5, double hz = 440.0) {
  pcm::PcmAudio audio;
  audio.path = std::move(path);
  audio.sample_rate = rate;
  audio.channels = channels;
  audio.samples.reserve(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) /
                                              static_cast<double>(rate));
    audio.samples.insert(audio.samples.end(), channels, static_cast<float>(value));
  }
  return audio;
}

// A steady clock that moves only when the test moves it, for the player's stream watch.
class ManualClock {
 public:
  void advance(std::chrono::milliseconds by) { offset_ += by.count(); }
  StreamClock clock() {
    return [this] {
      return std::chrono::steady_clock::time_point(std::chrono::milliseconds(offset_.load()));
    };
  }

 private:
  std::atomic<std::chrono::milliseconds::rep> offset_ = 1000000;
};

inline std::string state_json(PlaybackEngine& engine) {
  return json::write_compact(json::write(engine.state()));
}

inline PlaybackStatus stored_status(PlaybackEngine& engine) {
  return engine.runtime().with([](PlaybackRuntime& r) { return r.status; });
}

// Waits (up to a generous limit) until the condition holds; for work handed to other threads.
template <class Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 2000; ++i) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

}  // namespace quenbar::audio::playback::testing
