#include "core/concurrency/block_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace quenbar::concurrency {
namespace {

struct Slot {
  std::uint64_t sequence = 0;
  std::vector<std::uint64_t> payload;
  std::atomic<bool> held_by_consumer = false;
};

// Waits (without a deadline of its own: a hang fails the test by its timeout).
template <class Condition>
void wait_for(Condition condition) {
  while (!condition()) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

TEST(BlockQueue, EveryBlockArrivesOnceInOrderAndNoSlotIsReusedWhileHeld) {
  struct Case {
    std::size_t capacity;
    std::size_t wake_after;
  };
  for (const Case& c : std::vector<Case>{{1, 1}, {2, 1}, {3, 3}, {4, 1}, {8, 4}}) {
    SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", wake after " +
                 std::to_string(c.wake_after));
    constexpr std::uint64_t kBlocks = 20000;
    BlockQueue<Slot> queue(c.capacity, c.wake_after);
    std::atomic<int> reused_while_held = 0;
    std::thread producer([&] {
      for (std::uint64_t n = 0; n < kBlocks; ++n) {
        Slot* slot = queue.acquire();
        if (slot->held_by_consumer.load()) {
          ++reused_while_held;
        }
        slot->sequence = n;
        // Uneven sizes, so the consumer also sees each block's own length.
        slot->payload.assign(n % 13, n);
        queue.push();
      }
      queue.close();
    });
    std::uint64_t expected = 0;
    bool intact = true;
    while (Slot* slot = queue.front()) {
      slot->held_by_consumer.store(true);
      intact = intact && slot->sequence == expected && slot->payload.size() == expected % 13;
      for (std::uint64_t value : slot->payload) {
        intact = intact && value == expected;
      }
      ++expected;
      slot->held_by_consumer.store(false);
      queue.pop();
    }
    producer.join();
    EXPECT_EQ(expected, kBlocks);
    EXPECT_TRUE(intact);
    EXPECT_EQ(reused_while_held.load(), 0);
    EXPECT_EQ(queue.front(), nullptr);  // closed and drained stays so
  }
}

TEST(BlockQueue, ProducerWaitsWhileEverySlotIsQueued) {
  constexpr std::size_t kCapacity = 3;
  BlockQueue<Slot> queue(kCapacity);
  std::atomic<std::size_t> acquired = 0;
  std::thread producer([&] {
    while (Slot* slot = queue.acquire()) {
      slot->sequence = acquired.fetch_add(1);
      queue.push();
    }
  });
  wait_for([&] { return acquired.load() == kCapacity; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(acquired.load(), kCapacity);

  ASSERT_NE(queue.front(), nullptr);
  EXPECT_EQ(queue.front()->sequence, 0U);
  queue.pop();
  wait_for([&] { return acquired.load() == kCapacity + 1; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(acquired.load(), kCapacity + 1);

  // The consumer giving up frees a producer that waits for a slot.
  queue.stop();
  producer.join();
  EXPECT_EQ(queue.acquire(), nullptr);
  EXPECT_EQ(queue.front(), nullptr);
}

// A producer waiting for the consumer to catch up wakes it even for fewer
// blocks than it would otherwise wait for, and sees every block taken.
TEST(BlockQueue, WaitingUntilDrainedWakesAConsumerThatWaitsForMore) {
  for (std::size_t queued : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
    SCOPED_TRACE("queued " + std::to_string(queued));
    BlockQueue<Slot> queue(8, 4);
    std::atomic<std::uint64_t> taken = 0;
    std::thread consumer([&] {
      while (Slot* slot = queue.front()) {
        taken.fetch_add(slot->sequence);
        queue.pop();
      }
    });
    // Give the consumer time to go to sleep on the empty queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::uint64_t sum = 0;
    for (std::size_t n = 1; n <= queued; ++n) {
      queue.acquire()->sequence = n;
      queue.push();
      sum += n;
    }
    queue.wait_until_drained();
    EXPECT_EQ(taken.load(), sum);
    queue.close();
    consumer.join();
  }
}

TEST(BlockQueue, EndingEitherSideWakesTheOther) {
  {
    SCOPED_TRACE("close with nothing pushed");
    BlockQueue<Slot> queue(4, 2);
    std::thread consumer([&] { EXPECT_EQ(queue.front(), nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue.close();
    consumer.join();
  }
  {
    // Fewer blocks than wake_after are still delivered once the queue closes.
    SCOPED_TRACE("close after fewer blocks than wake_after");
    BlockQueue<Slot> queue(8, 4);
    std::vector<std::uint64_t> seen;
    std::thread consumer([&] {
      while (Slot* slot = queue.front()) {
        seen.push_back(slot->sequence);
        queue.pop();
      }
    });
    for (std::uint64_t n = 0; n < 2; ++n) {
      queue.acquire()->sequence = n;
      queue.push();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue.close();
    consumer.join();
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1}));
  }
  {
    SCOPED_TRACE("the producer stops a waiting consumer");
    BlockQueue<Slot> queue(4, 2);
    std::thread consumer([&] { EXPECT_EQ(queue.front(), nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue.acquire();
    queue.push();  // fewer than wake_after: the consumer sleeps on
    queue.stop();
    consumer.join();
    EXPECT_TRUE(queue.stopped());
  }
}

TEST(BlockQueue, SlotIsTheSameUntilPushedSoABlockCanBeUsedInPlace) {
  BlockQueue<Slot> queue(2);
  Slot* first = queue.acquire();
  EXPECT_EQ(queue.acquire(), first);
  first->sequence = 7;
  queue.push();
  Slot* second = queue.acquire();
  EXPECT_NE(second, first);
  // The block just pushed is untouched until the consumer has taken it.
  EXPECT_EQ(queue.front(), first);
  EXPECT_EQ(first->sequence, 7U);
}

}  // namespace
}  // namespace quenbar::concurrency
