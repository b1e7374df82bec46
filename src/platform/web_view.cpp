/*
 * Builds the web context and the web view of a WebKitGTK window and confines the view to one
 * origin. A caller makes the context first, since the view takes it at construction, and then
 * hands the view to lock_down, which connects the policy, new-window and context-menu handlers.
 * Navigation decisions rest on is_app_address. In the other direction deliver_event sends a name
 * and a JSON text into the page without waiting, and delivery_finished later collects and drops
 * the outcome. The functions share no mutable state.
 */
#include "platform/web_view.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/config/app_config.hpp"

namespace quenbar::platform {
namespace {

// Returning TRUE tells WebKit that the decision has been answered, here by use or ignore. FALSE
// leaves the remaining kinds, such as response decisions, to WebKit's default handling.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (is_app_address(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

// WebKit asks here for the view that would host a window the page wants to open; null means none
// is made.
GtkWidget* refuse_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

// An allow-list: an action not named here, such as reload, back or a custom entry, falls to the
// default and leaves the menu.
bool is_editing_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
      return true;
    default:
      return false;
  }
}

// Keeps editing entries and single separators between them. For example Back, separator, Copy,
// separator, Reload loses Back, then the separator that would now be on top, then Reload, and at
// the end the trailing separator, which leaves Copy alone.
gboolean trim_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                           gpointer) {
  // The loop walks a shallow copy because removing an entry changes the menu's own list; the
  // entries themselves still belong to the menu.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  bool previous_separator = true;  // no separator at the top
  for (GList* item = items; item != nullptr; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    bool separator = webkit_context_menu_item_is_separator(entry);
    bool keep = separator ? !previous_separator
                          : is_editing_action(webkit_context_menu_item_get_stock_action(entry));
    if (!keep) {
      webkit_context_menu_remove(menu, entry);
    } else {
      // Updated for kept entries alone, so the separators on both sides of a removed group
      // collapse into one.
      previous_separator = separator;
    }
  }
  g_list_free(items);
  // A separator left at the bottom goes too; an empty menu is not shown at all.
  GList* rest = webkit_context_menu_get_items(menu);
  GList* last = g_list_last(rest);
  if (last != nullptr &&
      webkit_context_menu_item_is_separator(static_cast<WebKitContextMenuItem*>(last->data))) {
    webkit_context_menu_remove(menu, static_cast<WebKitContextMenuItem*>(last->data));
  }
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

// Body of an async function whose parameters are name and payload, which must match the dictionary
// keys in deliver_event. JSON.parse throws on malformed text, and then no event is dispatched.
constexpr const char* kDeliverEvent =
    "window.dispatchEvent(new CustomEvent(\"quenbar:event\", "
    "{ detail: { event: name, payload: JSON.parse(payload) } }));";

// GVariant strings must be valid UTF-8. Bad sequences become replacement characters, and so does
// an embedded NUL, because validation with an explicit length rejects it; without that, c_str()
// would cut the text short there.
std::string valid_utf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return text;
  }
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result = fixed;
  g_free(fixed);
  return result;
}

// The finish call gives either a value or an error, and whichever comes back is owned here and
// must be released.
void delivery_finished(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) {
    g_object_unref(value);
  }
  if (error != nullptr) {
    g_error_free(error);  // a page that is going away loses the event
  }
}

}  // namespace

void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json) {
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&arguments, "{sv}", "name",
                        g_variant_new_string(valid_utf8(event).c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload",
                        g_variant_new_string(valid_utf8(payload_json).c_str()));
  // The length -1 marks the script as NUL-terminated, and the null world name selects the page's
  // default script world.
  webkit_web_view_call_async_javascript_function(view, kDeliverEvent, -1,
                                                 g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, delivery_finished, nullptr);
}

bool is_app_address(const char* uri) {
  if (uri == nullptr) {
    return false;
  }
  const std::string prefix = std::string(config::kOrigin) + "/";
  return std::string_view(uri).starts_with(prefix);
}

// Without a data directory the cache directory is ignored as well. With a data directory alone,
// caches go to its "cache" subdirectory. The caller owns the returned context.
WebKitWebContext* create_web_context(const std::optional<std::filesystem::path>& data_dir,
                                     const std::optional<std::filesystem::path>& cache_dir) {
  WebKitWebsiteDataManager* data_manager =
      data_dir ? webkit_website_data_manager_new(
                     "base-data-directory", data_dir->c_str(), "base-cache-directory",
                     (cache_dir ? *cache_dir : *data_dir / "cache").c_str(), nullptr)
               : webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  // The context holds its own reference to the data manager, so the local one is given up here.
  g_object_unref(data_manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

WebKitWebView* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                               bool controlled_by_automation) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Ear training and rhythm previews synthesise and play their sounds in the page.
  webkit_settings_set_enable_webaudio(settings, TRUE);
#ifdef QUENBAR_E2E
  // The test build shows the page's console in its output.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
  // The context, the content manager and the automation flag can be set only at construction,
  // hence g_object_new with properties instead of setters afterwards.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", controlled_by_automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
#ifdef QUENBAR_E2E
  // Tests reach the narrow layouts as a user zooming in would: the page gets fewer CSS pixels.
  if (const char* zoom = std::getenv("QUENBAR_E2E_ZOOM"); zoom != nullptr) {
    // Text that is not a number parses as 0 and is ignored like a negative level. A level of 2.0
    // lays a 1000 pixel wide view out as 500 CSS pixels.
    if (const double level = std::strtod(zoom, nullptr); level > 0.0) {
      webkit_web_view_set_zoom_level(view, level);
    }
  }
#endif
  return view;
}

// Connect these before the first load; a page loaded earlier would navigate and open menus under
// WebKit's defaults.
void lock_down(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuse_new_window), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(trim_context_menu), nullptr);
}

}  // namespace quenbar::platform
