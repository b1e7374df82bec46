#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/dispatch/event_sink.hpp"

namespace quenbar::platform {

// Sends events to the page. Any thread may emit; delivery happens on the thread that runs
// the default main loop (the GTK main thread), in emission order, and only while a page is
// attached and has said it is ready. Events before that are held, and held again while a
// reloaded page starts over.
class EventHub final : public dispatch::EventSink {
 public:
  using Deliver = std::function<void(const std::string& event, const std::string& payload_json)>;

  // A page that never becomes ready must not make memory grow without end: past this many
  // held events the oldest (progress, mostly) go first.
  static constexpr std::size_t kMaxHeld = 10000;

  EventHub() = default;
  ~EventHub() override;
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  void emit(std::string_view event, std::string_view payload_json) override;

  // Main loop thread only.
  void attach(Deliver deliver);
  void detach();
  void set_page_ready(bool ready);
  bool page_ready() const { return ready_; }

 private:
  struct Event {
    std::string name;
    std::string payload_json;
  };

  static int drain_callback(void* self);
  void schedule_drain_locked();
  void drain();

  std::mutex mutex_;
  std::deque<Event> queue_;
  unsigned drain_source_ = 0;

  // Main loop thread only.
  Deliver deliver_;
  bool ready_ = false;
};

}  // namespace quenbar::platform
