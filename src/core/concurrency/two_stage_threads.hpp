#pragma once

#include <thread>

#include "core/concurrency/block_queue.hpp"
#include "core/concurrency/optional_thread.hpp"

// A worker of two stages: the first thread takes blocks from the worker's queue and hands them on
// through a second queue to the second thread. A missing second thread leaves all the work to
// the first; a missing first runs everything inline on the producer's thread. The result is the
// same either way.
namespace quenbar::concurrency {

// Starts the second stage (when `with_second`), then the first; answers whether the first runs on
// a thread of its own. Without it the second would never be fed, so it is closed and joined.
template <class SecondSlot, class Run, class RunSecond>
bool start_two_stages(std::thread& first, std::thread& second, BlockQueue<SecondSlot>& second_queue,
                      Run run, RunSecond run_second, bool with_second = true) {
  if (with_second) {
    second = start_thread_if_possible(run_second);
  }
  first = start_thread_if_possible(run);
  if (!first.joinable() && second.joinable()) {
    second_queue.close();
    second.join();
  }
  return first.joinable();
}

// Ends both stages. `drain`: the first takes what is queued and closes the second's queue once it
// is through; otherwise both stop at once.
template <class Slot, class SecondSlot>
void stop_two_stages(std::thread& first, std::thread& second, BlockQueue<Slot>& queue,
                     BlockQueue<SecondSlot>& second_queue, bool drain) {
  if (!first.joinable()) {
    return;
  }
  if (drain) {
    queue.close();
  } else {
    queue.stop();
    second_queue.stop();
  }
  first.join();
  if (second.joinable()) {
    second.join();
  }
}

}  // namespace quenbar::concurrency
