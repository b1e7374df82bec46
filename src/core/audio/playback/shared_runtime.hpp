#pragma once

#include <mutex>
#include <type_traits>

#include "core/audio/playback/playback_error.hpp"
#include "core/audio/playback/playback_runtime.hpp"

namespace quenbar::audio::playback {

// The runtime behind its lock. A holder that fails with anything but a PlaybackError
// leaves the runtime in an unknown state, so the lock is marked poisoned for good: every
// later command fails with kRuntimeLockPoisoned and the renderer writes silence.
class SharedRuntime {
 public:
  // Runs fn(runtime) under the lock, waiting for it.
  template <class Fn>
  auto with(Fn&& fn) -> std::invoke_result_t<Fn, PlaybackRuntime&> {
    std::lock_guard lock(mutex_);
    if (poisoned_) {
      throw PlaybackError(PlaybackError::Kind::Internal, kRuntimeLockPoisoned);
    }
    try {
      return std::forward<Fn>(fn)(runtime_);
    } catch (const PlaybackError&) {
      throw;
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  // For the renderer: the runtime when the lock was free and usable, else nothing. The lock
  // is held as long as the returned guard lives.
  class TryGuard {
   public:
    explicit TryGuard(SharedRuntime& shared) : lock_(shared.mutex_, std::try_to_lock) {
      if (lock_.owns_lock() && !shared.poisoned_) {
        runtime_ = &shared.runtime_;
      }
    }
    PlaybackRuntime* runtime() const { return runtime_; }

   private:
    std::unique_lock<std::mutex> lock_;
    PlaybackRuntime* runtime_ = nullptr;
  };

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  PlaybackRuntime runtime_;
};

}  // namespace quenbar::audio::playback
