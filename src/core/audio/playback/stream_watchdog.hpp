#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace quenbar::audio::playback {

// The time the player's stream watch reads; steady, and a test's own where one is given.
using StreamClock = std::function<std::chrono::steady_clock::time_point()>;

// Tells an output stream that went away from one that merely plays silence. An open stream
// asks for a buffer every few milliseconds whether the player plays or not, so a stream that
// has not asked for the limit has lost its sound server or device, often without a word from
// the output layer. One watchdog per stream: a fresh stream starts with a fresh count.
class StreamWatchdog {
 public:
  enum class Verdict { Alive, Failed, Silent };

  StreamWatchdog(std::chrono::milliseconds limit, std::chrono::steady_clock::time_point opened)
      : limit_(limit), moved_(opened) {}

  // On the sound system's thread, once per buffer: lock-free, never blocks.
  void heard() noexcept { calls_.fetch_add(1, std::memory_order_relaxed); }
  // The output layer said the stream ended for good.
  void fail() noexcept { failed_.store(true, std::memory_order_relaxed); }

  // Looked at now and then by one thread at a time (the engine's stream lock).
  Verdict look(std::chrono::steady_clock::time_point now);

 private:
  std::chrono::milliseconds limit_;
  std::atomic<std::uint64_t> calls_ = 0;
  std::atomic<bool> failed_ = false;
  std::uint64_t seen_ = 0;
  std::chrono::steady_clock::time_point moved_;  // when the count was last seen to move
};

}  // namespace quenbar::audio::playback
