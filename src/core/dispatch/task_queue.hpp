#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quenbar::dispatch {

// A fixed set of threads taking tasks from one queue in arrival order. With one thread it
// runs tasks strictly one at a time, which is how synchronous commands are serialised.
class TaskQueue {
 public:
  explicit TaskQueue(std::size_t threads);
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  void post(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quenbar::dispatch
