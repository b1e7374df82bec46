#include "core/concurrency/doorbell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace quenbar::concurrency {
namespace {

// A lost ring leaves a sleeper asleep for good, so these hang rather than fail
// when the bell misses a wake-up.

TEST(Doorbell, TwoThreadsHandingTurnsBackAndForthNeverMissARing) {
  constexpr int kTurns = 20000;
  std::atomic<int> turn = 0;  // even: the first thread's, odd: the second's
  Doorbell first_bell;
  Doorbell second_bell;
  std::thread second([&] {
    for (int t = 1; t < 2 * kTurns; t += 2) {
      second_bell.sleep_until([&] { return turn.load() == t; });
      turn.store(t + 1);
      first_bell.ring_one();
    }
  });
  for (int t = 0; t < 2 * kTurns; t += 2) {
    first_bell.sleep_until([&] { return turn.load() == t; });
    turn.store(t + 1);
    second_bell.ring_one();
  }
  second.join();
  EXPECT_EQ(turn.load(), 2 * kTurns);
}

TEST(Doorbell, RingAllWakesEverySleeperAtEveryStep) {
  constexpr std::size_t kSleepers = 3;
  constexpr int kSteps = 3000;
  std::atomic<int> step = 0;
  std::atomic<std::size_t> seen = 0;  // sleepers that have seen the current step
  Doorbell step_bell;
  Doorbell seen_bell;
  std::vector<std::thread> sleepers;
  for (std::size_t i = 0; i < kSleepers; ++i) {
    sleepers.emplace_back([&] {
      for (int s = 1; s <= kSteps; ++s) {
        step_bell.sleep_until([&] { return step.load() >= s; });
        seen.fetch_add(1);
        seen_bell.ring_one();
      }
    });
  }
  for (int s = 1; s <= kSteps; ++s) {
    seen.store(0);
    step.store(s);
    step_bell.ring_all();
    seen_bell.sleep_until([&] { return seen.load() == kSleepers; });
  }
  for (std::thread& sleeper : sleepers) {
    sleeper.join();
  }
  EXPECT_EQ(step.load(), kSteps);
}

}  // namespace
}  // namespace quenbar::concurrency
