#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/dispatch/dispatcher.hpp"
#include "platform/bridge.hpp"
#include "platform/config/app_context.hpp"
#include "platform/dialogs.hpp"
#include "platform/drag_drop.hpp"
#include "platform/events/event_hub.hpp"

namespace quenbar::platform {

// The GTK side of the application: one GtkApplication (a second launch presents the first
// window), one window with the web view, and the close protocol: while the page listens
// for "window:close-requested", a close request goes to the page, which destroys the window
// when it is done; a page that has not done so within kCloseDeadline loses the window anyway.
class Shell final : public WindowControl {
 public:
  // Longer than the page's own bound on its flushes (5 s), so a working page always wins.
  static constexpr guint kCloseDeadlineSeconds = 8;

  Shell();
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  EventHub& events() { return events_; }
  Dialogs& dialogs() { return dialogs_; }
  void set_dispatcher(dispatch::Dispatcher* dispatcher) { dispatcher_ = dispatcher; }

  // Runs the event loop until the last window is gone or the user quits. Answers the exit
  // status, or nothing with `failure` set when the shell cannot start.
  std::optional<int> run(const config::AppContext& context,
                         std::optional<std::filesystem::path> data_dir, std::string& failure);

  // WindowControl
  void destroy_window() override;
  int scale_factor() const override;
  void set_close_listened(bool listened) override { close_listened_ = listened; }
  std::string_view window_label() const override;

 private:
  static void on_startup(GtkApplication* app, gpointer self);
  static void on_activate(GtkApplication* app, gpointer self);
  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
  static void on_window_destroyed(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean on_close_deadline(gpointer self);
#ifdef QUENBAR_E2E
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession*, gpointer self);
  static WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer self);
#endif

  void create_window();
  // True when the page takes the request (the window stays for now).
  bool hand_close_to_page();

  GtkApplication* app_ = nullptr;
  dispatch::Dispatcher* dispatcher_ = nullptr;
  const config::AppContext* context_ = nullptr;
  std::optional<std::filesystem::path> data_dir_;

  EventHub events_;
  Dialogs dialogs_;
  DragDrop drag_drop_{events_};
  std::unique_ptr<Bridge> bridge_;

  WebKitWebContext* web_context_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool close_listened_ = false;
  bool destroying_ = false;
  guint close_deadline_ = 0;
#ifdef QUENBAR_E2E
  bool view_handed_to_automation_ = false;
#endif
};

}  // namespace quenbar::platform
