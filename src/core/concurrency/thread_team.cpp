#include "core/concurrency/thread_team.hpp"

#include <stdexcept>
#include <utility>

#include "core/concurrency/optional_thread.hpp"

namespace quenbar::concurrency {

ThreadTeam::ThreadTeam(std::size_t helpers, Task task) : task_(std::move(task)) {
  threads_.reserve(helpers);
  for (std::size_t member = 1; member <= helpers; ++member) {
    std::thread helper = start_thread_if_possible([this, member] { serve(member); });
    if (!helper.joinable()) {
      break;  // the team works with the helpers it has
    }
    threads_.push_back(std::move(helper));
  }
}

ThreadTeam::~ThreadTeam() {
  stop();
}

void ThreadTeam::run(std::size_t count) {
  if (count > max_items) {
    throw std::invalid_argument("too many items for one run of a thread team");
  }
  if (threads_.empty() || count < 2) {
    for (std::size_t item = 0; item < count; ++item) {
      task_(0, item);
    }
    return;
  }
  // Every item of the last run is done, so no member changes the ticket or
  // the count of items done until the new ticket is out.
  done_.store(0, std::memory_order_relaxed);
  const std::uint64_t previous = ticket_.load(std::memory_order_relaxed);
  std::uint64_t ticket =
      ((previous >> run_shift) + 1) << run_shift | static_cast<std::uint64_t>(count) << count_shift;
  ticket_.store(ticket, std::memory_order_release);
  ticket_bell_.ring_all();
  take_items(0, ticket);
  done_bell_.sleep_until([&] { return done_.load(std::memory_order_acquire) == count; });
}

void ThreadTeam::stop() {
  if (threads_.empty()) {
    return;
  }
  stopping_.store(true, std::memory_order_release);
  // A new run number wakes every helper, and none has items to take.
  ticket_.store(((ticket_.load(std::memory_order_relaxed) >> run_shift) + 1) << run_shift,
                std::memory_order_release);
  ticket_bell_.ring_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
  threads_.clear();
}

void ThreadTeam::take_items(std::size_t member, std::uint64_t& ticket) {
  while (next_item(ticket) < item_count(ticket)) {
    if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
      continue;  // the ticket now holds what another member left
    }
    const std::size_t count = item_count(ticket);
    task_(member, next_item(ticket));
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
      done_bell_.ring_one();
    }
    ticket = ticket_.load(std::memory_order_acquire);
  }
}

void ThreadTeam::serve(std::size_t member) {
  std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
  for (;;) {
    take_items(member, ticket);
    // The stop is looked for after the ticket was last read: a stop since
    // then has changed the ticket, so the wait below returns at once.
    if (stopping_.load(std::memory_order_acquire)) {
      return;
    }
    // Nothing left in this run: sleep until the ticket changes.
    ticket_bell_.sleep_until([&] { return ticket_.load(std::memory_order_acquire) != ticket; });
    ticket = ticket_.load(std::memory_order_acquire);
  }
}

}  // namespace quenbar::concurrency
