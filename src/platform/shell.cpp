/*
 * Runs the GTK application around one window that holds the web view. run() needs a dispatcher set
 * beforehand; it stores the context, builds the bridge and enters the main loop, where "activate"
 * creates the window or raises the one that exists. A close request goes to the page if it listens
 * for it, with a timer that closes the window if nothing else does; otherwise the window closes
 * directly. destroying_ marks a close under way, and on_window_destroyed clears what pointed to
 * the window and view.
 */
#include "platform/shell.hpp"

#include <string>

#include "platform/asset_scheme.hpp"
#include "platform/config/window_icon.hpp"
#include "platform/web_view.hpp"

namespace quenbar::platform {

Shell::Shell() {
  const std::string id(config::AppConfig{}.identifier);
  app_ = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app_, "activate", G_CALLBACK(&Shell::on_activate), this);

  // The standard application menu's Quit: ends the application at once, without asking
  // the page (no pending saves are flushed).
  GSimpleAction* quit = g_simple_action_new("quit", nullptr);
  // The swapped form passes app_ as the first argument, which lets g_application_quit serve as the
  // handler itself.
  g_signal_connect_swapped(quit, "activate", G_CALLBACK(g_application_quit), app_);
  g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(quit));
  // The action map holds its own reference, so the one from creation is dropped.
  g_object_unref(quit);
  g_signal_connect(app_, "startup", G_CALLBACK(&Shell::on_startup), this);
}

void Shell::on_startup(GtkApplication* app, gpointer) {
  // Key bindings need the display, which exists from start-up on.
  const char* quit_keys[] = {"<Primary>q", nullptr};
  // The "app." prefix selects the application's action map, where the constructor added "quit".
  gtk_application_set_accels_for_action(app, "app.quit", quit_keys);

  // Every window of the process, and so the task switcher and the window list, shows the
  // application icon compiled into the executable.
  const auto pixels = config::window_icon_rgba();
  // GBytes keeps a pointer here and copies nothing, so the pixel data has to outlive the icon.
  GBytes* bytes = g_bytes_new_static(pixels.data(), pixels.size());
  // Eight bits each for red, green, blue and alpha make 4 bytes a pixel, so a row takes
  // kWindowIconSize * 4 bytes with no padding.
  GdkPixbuf* icon =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, config::kWindowIconSize,
                                config::kWindowIconSize, config::kWindowIconSize * 4);
  gtk_window_set_default_icon(icon);
  g_object_unref(icon);
  g_bytes_unref(bytes);
}

Shell::~Shell() {
  // The timer carries a raw pointer to this shell and must go before it does.
  if (close_deadline_ != 0) {
    g_source_remove(close_deadline_);
  }
  g_clear_object(&web_context_);
  g_clear_object(&app_);
}

// Blocks until the application ends. Without a value, `failure` holds the reason; otherwise the
// result is the application's exit status.
std::optional<int> Shell::run(const config::AppContext& context,
                              std::optional<std::filesystem::path> data_dir, std::string& failure) {
  // Kept as a pointer and read by later callbacks, so the context must live as long as the main
  // loop runs.
  context_ = &context;
  data_dir_ = std::move(data_dir);
  if (dispatcher_ == nullptr) {
    failure = "no command dispatcher";
    return std::nullopt;
  }
  // Unlike gtk_init, this returns when no display can be opened, so the caller can report it.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    failure = std::string("cannot open display: ") + (display != nullptr ? display : "");
    return std::nullopt;
  }
  g_set_application_name(std::string(context.config.product_name).c_str());
  // Has to exist before the loop starts, because create_window attaches it to the page.
  bridge_ = std::make_unique<Bridge>(*dispatcher_, events_, dialogs_, *this);
  // No command-line arguments are read.
  int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  if (status != 0 && web_context_ == nullptr) {  // never got as far as the window
    failure = "the application could not start (status " + std::to_string(status) + ")";
    return std::nullopt;
  }
  return status;
}

void Shell::on_activate(GtkApplication*, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (shell->window_ != nullptr) {
    gtk_window_present(GTK_WINDOW(shell->window_));  // a second launch shows the first window
    return;
  }
  shell->create_window();
}

void Shell::create_window() {
  const config::WindowConfig& window = context_->config.window;

  // Made for the first window and kept, so a later window would share its storage and the asset
  // scheme is registered once per context.
  if (web_context_ == nullptr) {
    std::optional<std::filesystem::path> web_data;
    std::optional<std::filesystem::path> web_cache;
    if (data_dir_) {
      web_data = *data_dir_ / "webkit";
      web_cache = std::filesystem::path(g_get_user_cache_dir()) /
                  std::string(context_->config.identifier) / "webkit";
    }
    web_context_ = create_web_context(web_data, web_cache);
    register_asset_scheme(web_context_, *context_);
#ifdef QUENBAR_E2E
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(&Shell::on_automation_started),
                     this);
#endif
  }
#ifdef QUENBAR_E2E
  constexpr bool kAutomation = true;
#else
  constexpr bool kAutomation = false;
#endif
  // Both flags belong to one window. A destroying_ left true would make destroy_window ignore the
  // new window, and the new page has not yet said that it listens for close requests.
  destroying_ = false;
  close_listened_ = false;

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Attached before the view exists, so the bridge is in place when the page starts to load.
  bridge_->attach(content);
  view_ = create_web_view(web_context_, content, kAutomation);
  g_object_unref(content);
  lock_down(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&Shell::on_load_changed), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&Shell::on_script_dialog), this);
#ifdef QUENBAR_E2E
  g_signal_connect(view_, "close", G_CALLBACK(&Shell::on_view_close), this);
#endif
  if (window.drag_drop) {
    drag_drop_.attach(GTK_WIDGET(view_));
  }
  // The view pointer is captured by value; on_window_destroyed detaches this callback, so no event
  // is delivered to a view that is gone.
  events_.attach([view = view_](const std::string& event, const std::string& payload) {
    deliver_event(view, event, payload);
  });

  window_ = gtk_application_window_new(app_);
  gtk_window_set_title(GTK_WINDOW(window_), std::string(window.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), window.width, window.height);
  gtk_window_set_resizable(GTK_WINDOW(window_), window.resizable);
  // GDK_HINT_MIN_SIZE makes GTK read just the two minimum fields; the rest stay zero.
  GdkGeometry limits{};
  limits.min_width = window.min_width;
  limits.min_height = window.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(&Shell::on_delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&Shell::on_window_destroyed), this);
  dialogs_.set_parent(GTK_WINDOW(window_));

  const std::string page = std::string(config::kOrigin) + "/" + std::string(window.page);
  // Loaded after the signals are connected, so on_load_changed sees this first load start as well.
  webkit_web_view_load_uri(view_, page.c_str());
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// Returns true when the page has been asked and the window must stay for now, false when the
// caller has to close it.
bool Shell::hand_close_to_page() {
  if (destroying_ || !close_listened_ || view_ == nullptr) {
    return false;
  }
  events_.emit("window:close-requested", "null");
  // Further requests while the timer runs are sent to the page too but do not extend the deadline.
  if (close_deadline_ == 0) {
    close_deadline_ = g_timeout_add_seconds(kCloseDeadlineSeconds, &Shell::on_close_deadline, this);
  }
  return true;
}

gboolean Shell::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  // TRUE stops GTK from destroying the window; FALSE below lets it go ahead.
  if (shell->hand_close_to_page()) {
    return TRUE;
  }
  // GTK destroys the window itself after this, so a later destroy_window call must not queue a
  // second destruction.
  shell->destroying_ = true;
  return FALSE;
}

gboolean Shell::on_close_deadline(gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  // Cleared first, because destroy_window would otherwise remove the source whose callback is
  // still running.
  shell->close_deadline_ = 0;
  shell->destroy_window();
  return G_SOURCE_REMOVE;
}

void Shell::destroy_window() {
  // Repeated calls do nothing, so at most one destruction is queued per window.
  if (window_ == nullptr || destroying_) {
    return;
  }
  destroying_ = true;
  if (close_deadline_ != 0) {
    g_source_remove(close_deadline_);
    close_deadline_ = 0;
  }
  // From the loop, so the page's answer to the call that asked for this leaves first.
  g_idle_add(
      [](gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        // The window may have gone by another way before the loop got here.
        if (shell->window_ != nullptr) {
          gtk_widget_destroy(shell->window_);
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

// Runs however the window came to be destroyed, so the clearing is done here and not in the
// functions that close it.
void Shell::on_window_destroyed(GtkWidget*, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  // From here on events stay queued in the hub, as its callback held the view that is going away.
  shell->events_.detach();
  shell->dialogs_.set_parent(nullptr);
  shell->window_ = nullptr;
  shell->view_ = nullptr;
  if (shell->close_deadline_ != 0) {
    g_source_remove(shell->close_deadline_);
    shell->close_deadline_ = 0;
  }
}

int Shell::scale_factor() const {
  return window_ != nullptr ? gtk_widget_get_scale_factor(window_) : 1;
}

std::string_view Shell::window_label() const {
  return config::AppConfig{}.window.label;
}

void Shell::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_STARTED) {
    // A new page starts over: it must say again that it is ready and what it listens to.
    auto* shell = static_cast<Shell*>(self);
    shell->events_.set_page_ready(false);
    // Until the new page says it listens, the close button closes the window without asking.
    shell->close_listened_ = false;
  }
}

// The page's confirm() is answered by the native yes/no question.
gboolean Shell::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    // Other kinds, such as alert and prompt, are left to WebKit's own handling.
    return FALSE;
  }
  auto* shell = static_cast<Shell*>(self);
  // The answer comes after this handler may have returned; the reference keeps the dialog alive
  // until the callback drops it.
  webkit_script_dialog_ref(dialog);
  shell->dialogs_.confirm(
      webkit_script_dialog_get_message(dialog), std::string(shell->context_->config.product_name),
      [dialog](bool ok, std::string answer) {
        // A failed question counts as "no", just like any answer other than "true".
        webkit_script_dialog_confirm_set_confirmed(dialog, ok && answer == "true");
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
      });
  return TRUE;
}

#ifdef QUENBAR_E2E
// WebDriver closes the window through the view: the same request as the close button.
void Shell::on_view_close(WebKitWebView*, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (!shell->hand_close_to_page()) {
    // No default handler destroys the window after this signal, unlike after "delete-event", so it
    // is done here.
    shell->destroy_window();
  }
}

void Shell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                  gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(shell->context_->config.product_name).c_str());
  const config::SemanticVersion& version = shell->context_->version;
  webkit_application_info_set_version(info, version.major, version.minor, version.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // WebKit asks for a view through this signal once the session wants a window to drive.
  g_signal_connect(session, "create-web-view", G_CALLBACK(&Shell::on_automation_view), self);
}

// The session drives the one window there is.
WebKitWebView* Shell::on_automation_view(WebKitAutomationSession*, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  // The view is handed out once; a further request, or one without a window, gets null.
  if (shell->view_handed_to_automation_ || shell->view_ == nullptr) {
    return nullptr;
  }
  shell->view_handed_to_automation_ = true;
  return shell->view_;
}
#endif

}  // namespace quenbar::platform
