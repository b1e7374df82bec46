/*
 * Reads the system's wall clock as whole milliseconds since the epoch, through one shared instance
 * without state.
 */
#include "core/dispatch/clock.hpp"

#include <chrono>

namespace quenbar::dispatch {

namespace {

class SystemClock final : public Clock {
 public:
  std::uint64_t now_ms() const override {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    // Cast to unsigned, a negative count would turn into a huge stamp.
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
  }
};

}  // namespace

const Clock& system_clock() {
  static const SystemClock instance;
  return instance;
}

}  // namespace quenbar::dispatch
