#include "core/audio/playback/stream_error_relay.hpp"

#include <utility>

namespace quenbar::audio::playback {

StreamErrorRelay::StreamErrorRelay(std::function<void(const std::string&)> record)
    : record_(std::move(record)), worker_([this] { run(); }) {}

StreamErrorRelay::~StreamErrorRelay() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void StreamErrorRelay::report(std::string_view text) {
  try {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(text);
  } catch (...) {
    return;  // no memory for the text: the error is lost, the sound thread carries on
  }
  wake_.notify_one();
}

void StreamErrorRelay::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) {
      return;
    }
    std::string text = std::move(pending_.front());
    pending_.pop_front();
    lock.unlock();
    try {
      record_(text);
    } catch (...) {
      // A poisoned player drops the error, as it drops everything else.
    }
    lock.lock();
  }
}

}  // namespace quenbar::audio::playback
