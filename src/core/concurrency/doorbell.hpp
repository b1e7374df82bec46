#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quenbar::concurrency {

// Where threads sleep until another thread makes the progress they wait for.
// The waited-for state lives in atomics of the caller's: a sleeper passes a
// test of them, a ringer changes them and then rings.
//
// A sleeper goes to the kernel at once. std::atomic::wait first spins and
// yields the processor several times, and threads handing blocks to each other
// thousands of times a second spent a good part of their time there. Ringing
// costs a lock and a system call only while someone sleeps.
class Doorbell {
 public:
  // Returns once ready() holds.
  template <class Ready>
  void sleep_until(Ready ready) {
    if (ready()) {
      return;
    }
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1, std::memory_order_relaxed);
    // The sleeper counts itself before its last look at the state, and a
    // ringer changes the state before looking for sleepers; with a full fence
    // on both sides one of the two always sees the other, so no ring is lost.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    while (!ready()) {
      wake_.wait(lock);
    }
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
  }

  // Call after changing the state: wakes one sleeper, or every one.
  void ring_one() {
    if (has_sleepers()) {
      wake_.notify_one();
    }
  }
  void ring_all() {
    if (has_sleepers()) {
      wake_.notify_all();
    }
  }

 private:
  bool has_sleepers() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_relaxed) == 0) {
      return false;
    }
    // A sleeper holds the lock from counting itself until it waits, so taking
    // it here makes sure the wake-up below finds it waiting.
    std::lock_guard lock(mutex_);
    return true;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<int> sleepers_ = 0;
};

}  // namespace quenbar::concurrency
