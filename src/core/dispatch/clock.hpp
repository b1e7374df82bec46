#pragma once

#include <atomic>
#include <cstdint>

namespace quenbar::dispatch {

// The application's wall clock: milliseconds since the Unix epoch, as every stored record is
// stamped.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t now_ms() const = 0;
};

// The system's clock; 0 when it reads earlier than the epoch.
const Clock& system_clock();

// A clock that stands still until it is moved, so stamps are known in advance.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::uint64_t now_ms) : now_ms_(now_ms) {}

  std::uint64_t now_ms() const override { return now_ms_.load(); }
  void advance(std::uint64_t ms) { now_ms_ += ms; }

 private:
  std::atomic<std::uint64_t> now_ms_;
};

}  // namespace quenbar::dispatch
