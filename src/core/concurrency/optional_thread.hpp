#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace quenbar::concurrency {

// A thread running `body`, or none (not joinable) when the system cannot start
// one. Work that is only spread over threads for speed then runs on the
// caller's thread instead, with the same result.
template <class Body>
std::thread start_thread_if_possible(Body&& body) {
  try {
    return std::thread(std::forward<Body>(body));
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return {};
}

}  // namespace quenbar::concurrency
