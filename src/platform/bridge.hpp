#pragma once

// The page's command bridge. Contract with ui/src/platform/bridge.ts (keep both in step):
//   page -> shell: window.webkit.messageHandlers.quenbar.postMessage({cmd, args}); the promise
//     resolves to {"ok": value} or {"err": "text"}. Application commands go to the dispatcher
//     (synchronous ones on its command thread, never on this one); "plugin:*" operations are
//     the shell's own and run here, subject to the window's permission set.
//   shell -> page: window.dispatchEvent(new CustomEvent("quenbar:event", {detail: {event,
//     payload}})), held until "plugin:event|ready" (see EventHub).
// A failure answers {"err": "text", "kind": "..."} (kinds: core/dispatch/error_kind.hpp).
// A message that is not {cmd: string, args?: object}, arguments that cannot be read as JSON or
// are too large, an unknown command or a refused operation each get an error text naming what
// was wrong; nothing else happens.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <memory>
#include <string>

#include "core/dispatch/dispatcher.hpp"
#include "platform/dialogs.hpp"
#include "platform/events/event_hub.hpp"

namespace quenbar::platform {

// What the page may do to its window.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual void destroy_window() = 0;
  virtual int scale_factor() const = 0;
  virtual void set_close_listened(bool listened) = 0;
  virtual std::string_view window_label() const = 0;
};

class Bridge {
 public:
  // Larger argument texts are refused before they reach the core. The largest argument is a
  // 16 MiB PDF written as numbers, up to four characters a byte ("255,").
  static constexpr std::size_t kMaxArgumentBytes = 72u * 1024u * 1024u;

  Bridge(dispatch::Dispatcher& dispatcher, EventHub& events, Dialogs& dialogs,
         WindowControl& window);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Registers the "quenbar" handler (with reply) on the page's content manager.
  void attach(WebKitUserContentManager* manager);

  class PendingReply;
  using ReplyHandle = std::shared_ptr<PendingReply>;

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* message, const ReplyHandle& reply);
  void run_operation(const std::string& command, const std::string& args_json,
                     const ReplyHandle& reply);

  dispatch::Dispatcher& dispatcher_;
  EventHub& events_;
  Dialogs& dialogs_;
  WindowControl& window_;
};

}  // namespace quenbar::platform
