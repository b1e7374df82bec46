#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/concurrency/doorbell.hpp"

namespace quenbar::concurrency {

// A bounded queue of blocks between exactly one producing thread and one
// consuming thread. The queue owns a fixed ring of slots, so memory stays at
// those slots however far the producer gets ahead: it fills a slot in place
// and waits while every slot is still queued.
//
// The producer takes the next slot with acquire(), fills it and hands it over
// with push(); acquire() gives the same slot again until push(), so a block may
// also be used in place and never queued. A pushed slot comes back to the
// producer only after the consumer's pop() and capacity - 1 further pushes, so
// the producer may keep reading the block it just pushed until its next
// acquire() (the consumer must then only read it too). The consumer takes the
// oldest block with front() and gives its slot back with pop().
//
// close() says no more blocks follow: the consumer takes what is queued, then
// front() answers null. stop() ends both sides at once: every wait answers
// null from then on. Either side may stop; only the producer closes.
//
// No lock is taken to hand a block over: a side that must wait sleeps on a
// doorbell, and waking it costs a system call only when it sleeps. Each side is woken only once the
// other has made wake_after blocks of headway, so the threads need not wake
// each other block by block.
template <class Slot>
class BlockQueue {
 public:
  explicit BlockQueue(std::size_t capacity, std::size_t wake_after = 1)
      : slots_(capacity), wake_after_(wake_after) {
    if (capacity == 0 || wake_after == 0 || wake_after > capacity) {
      throw std::invalid_argument("a block queue needs 1 <= wake_after <= capacity");
    }
  }

  BlockQueue(const BlockQueue&) = delete;
  BlockQueue& operator=(const BlockQueue&) = delete;

  std::size_t capacity() const { return slots_.size(); }

  // Producer: the slot for the next block, once it is free; null once stopped.
  Slot* acquire() {
    const std::uint64_t pushed = pushed_.load(std::memory_order_relaxed);
    producer_bell_.sleep_until(
        [&] { return stopped_.load() || pushed - popped_.load() < slots_.size(); });
    if (stopped_.load()) {
      return nullptr;
    }
    return &slots_[pushed % slots_.size()];
  }

  // Producer: hands the slot of the last acquire() over.
  void push() {
    const std::uint64_t pushed = pushed_.load(std::memory_order_relaxed) + 1;
    pushed_.store(pushed);
    if (pushed - popped_.load() >= wake_after_) {
      consumer_bell_.ring_one();
    }
  }

  // Producer: waits until the consumer has popped every block pushed, or the
  // queue is stopped.
  void wait_until_drained() {
    const std::uint64_t pushed = pushed_.load(std::memory_order_relaxed);
    // The consumer may sleep on fewer than wake_after blocks; it is woken for them.
    consumer_bell_.ring_one();
    producer_bell_.sleep_until([&] { return stopped_.load() || popped_.load() == pushed; });
  }

  // Producer: no block follows the ones pushed.
  void close() {
    closed_.store(true);
    consumer_bell_.ring_one();
  }

  // Consumer: the oldest block not yet popped, once there is one; null once
  // the queue is closed and drained, or stopped.
  Slot* front() {
    const std::uint64_t popped = popped_.load(std::memory_order_relaxed);
    consumer_bell_.sleep_until(
        [&] { return stopped_.load() || pushed_.load() != popped || closed_.load(); });
    if (stopped_.load() || pushed_.load() == popped) {
      return nullptr;
    }
    return &slots_[popped % slots_.size()];
  }

  // Consumer: gives the slot of the last front() back.
  void pop() {
    const std::uint64_t popped = popped_.load(std::memory_order_relaxed) + 1;
    popped_.store(popped);
    if (pushed_.load() - popped <= slots_.size() - wake_after_) {
      producer_bell_.ring_one();
    }
  }

  // Either side: ends both sides' waits for good.
  void stop() {
    stopped_.store(true);
    producer_bell_.ring_one();
    consumer_bell_.ring_one();
  }

  bool stopped() const { return stopped_.load(); }

 private:
  std::vector<Slot> slots_;
  std::size_t wake_after_;
  std::atomic<bool> closed_ = false;
  std::atomic<bool> stopped_ = false;

  // pushed_ is written only by the producer, popped_ only by the consumer;
  // block n sits in slot n % capacity. Each counter and the bell its writer
  // rings sit on cache lines of their own, so the two do not bounce between
  // the threads' cores at every block.
  static constexpr std::size_t kCacheLine = 64;
  alignas(kCacheLine) std::atomic<std::uint64_t> pushed_ = 0;
  Doorbell consumer_bell_;
  alignas(kCacheLine) std::atomic<std::uint64_t> popped_ = 0;
  Doorbell producer_bell_;
};

}  // namespace quenbar::concurrency
