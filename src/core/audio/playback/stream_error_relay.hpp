#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quenbar::audio::playback {

// Carries the output stream's errors from the sound system's threads to a thread of its own,
// where recording them may wait for the player's lock without holding up the sound.
class StreamErrorRelay {
 public:
  explicit StreamErrorRelay(std::function<void(const std::string&)> record);
  ~StreamErrorRelay();
  StreamErrorRelay(const StreamErrorRelay&) = delete;
  StreamErrorRelay& operator=(const StreamErrorRelay&) = delete;

  // From any thread; returns at once.
  void report(std::string_view text);

 private:
  void run();

  std::function<void(const std::string&)> record_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace quenbar::audio::playback
