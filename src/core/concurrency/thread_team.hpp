#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "core/concurrency/doorbell.hpp"

namespace quenbar::concurrency {

// The calling thread and a few persistent helper threads sharing out the
// items of one job after another. run(count) calls the task once for every
// item in [0, count), each item on whichever member takes it first, and
// returns once every item is done; the helpers then sleep until the next run.
//
// Members are numbered: 0 is the thread calling run, 1 to helpers() the
// helpers, so a task can keep working buffers per member. Everything the
// caller wrote before run is visible to the task, and everything the task
// wrote is visible to the caller once run returns. The task must not throw.
//
// run and stop are called from one thread at a time. Helpers that cannot be
// started are done without: with none, run calls the task on its own thread.
class ThreadTeam {
 public:
  using Task = std::function<void(std::size_t member, std::size_t item)>;

  // The largest count one run takes.
  static constexpr std::size_t max_items = (std::size_t{1} << 24) - 1;

  ThreadTeam(std::size_t helpers, Task task);
  ~ThreadTeam();

  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  // The helpers running; 0 once stopped.
  [[nodiscard]] std::size_t helpers() const noexcept { return threads_.size(); }

  void run(std::size_t count);

  // Ends the helpers; later runs call the task on the calling thread alone.
  void stop();

 private:
  // The ticket says which items of the current run are still to be taken:
  // the run's number in the top bits, then its item count, then the next
  // item. Members take an item by raising the next item with a compare and
  // swap on the whole ticket, so an item is taken once, and only while its
  // run is the current one.
  static constexpr unsigned count_shift = 24;
  static constexpr unsigned run_shift = 48;
  static constexpr std::uint64_t field_mask = max_items;

  static std::size_t next_item(std::uint64_t ticket) {
    return static_cast<std::size_t>(ticket & field_mask);
  }
  static std::size_t item_count(std::uint64_t ticket) {
    return static_cast<std::size_t>((ticket >> count_shift) & field_mask);
  }

  void serve(std::size_t member);
  // Takes and does items of the ticket's run until none is left; ticket is
  // then the value last read.
  void take_items(std::size_t member, std::uint64_t& ticket);

  Task task_;
  std::atomic<std::uint64_t> ticket_ = 0;
  Doorbell ticket_bell_;               // helpers sleep here between runs
  std::atomic<std::size_t> done_ = 0;  // items of the current run done
  Doorbell done_bell_;                 // the caller sleeps here until they are
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quenbar::concurrency
