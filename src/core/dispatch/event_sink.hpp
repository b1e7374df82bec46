#pragma once

#include <string_view>

namespace quenbar::dispatch {

// Where events for the page go: the window's web view, or the console of quenbar-invoke.
// Called from any thread; an implementation must not block for long.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view event, std::string_view payload_json) = 0;
};

}  // namespace quenbar::dispatch
