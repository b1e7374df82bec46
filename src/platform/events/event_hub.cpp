#include "platform/events/event_hub.hpp"

#include <glib.h>

namespace quenbar::platform {

EventHub::~EventHub() {
  std::lock_guard lock(mutex_);
  if (drain_source_ != 0) {
    g_source_remove(drain_source_);
  }
}

void EventHub::emit(std::string_view event, std::string_view payload_json) {
  std::lock_guard lock(mutex_);
  if (queue_.size() >= kMaxHeld) {
    queue_.pop_front();
  }
  queue_.push_back(Event{std::string(event), std::string(payload_json)});
  schedule_drain_locked();
}

void EventHub::attach(Deliver deliver) {
  deliver_ = std::move(deliver);
}

void EventHub::detach() {
  deliver_ = nullptr;
  ready_ = false;
}

void EventHub::set_page_ready(bool ready) {
  ready_ = ready;
  if (ready) {
    std::lock_guard lock(mutex_);
    schedule_drain_locked();
  }
}

void EventHub::schedule_drain_locked() {
  if (drain_source_ != 0) {
    return;
  }
  // Always through the loop, never inline: the caller holds the lock, and an answer posted
  // after these events must reach the page after them.
  drain_source_ = g_idle_add_full(G_PRIORITY_DEFAULT, &EventHub::drain_callback, this, nullptr);
}

int EventHub::drain_callback(void* self) {
  static_cast<EventHub*>(self)->drain();
  return G_SOURCE_REMOVE;
}

void EventHub::drain() {
  std::deque<Event> ready_events;
  {
    std::lock_guard lock(mutex_);
    drain_source_ = 0;
    if (!deliver_ || !ready_) {
      return;  // held until a page is ready
    }
    ready_events.swap(queue_);
  }
  for (const Event& event : ready_events) {
    deliver_(event.name, event.payload_json);
  }
}

}  // namespace quenbar::platform
