/*
 * Judges a stream by whether its buffer count has moved since the last look, with a reported
 * failure taking precedence.
 */
#include "core/audio/playback/stream_watchdog.hpp"

namespace quenbar::audio::playback {

StreamWatchdog::Verdict StreamWatchdog::look(std::chrono::steady_clock::time_point now) {
  if (failed_.load(std::memory_order_relaxed)) {
    return Verdict::Failed;
  }
  const std::uint64_t calls = calls_.load(std::memory_order_relaxed);
  if (calls != seen_) {
    seen_ = calls;
    moved_ = now;
    return Verdict::Alive;
  }
  // With a limit of 2 seconds, a count unchanged for exactly 2 seconds is already Silent.
  return now - moved_ >= limit_ ? Verdict::Silent : Verdict::Alive;
}

}  // namespace quenbar::audio::playback
