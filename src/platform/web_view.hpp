#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quenbar::platform {

// A web context whose local storage and other site data persist in `data_dir` (and its
// caches in `cache_dir`), so the page's storage survives restarts; ephemeral when no data
// directory is known.
WebKitWebContext* create_web_context(const std::optional<std::filesystem::path>& data_dir,
                                     const std::optional<std::filesystem::path>& cache_dir);

// The window's web view: scripts on, no developer extras, no windows opened by script.
WebKitWebView* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                               bool controlled_by_automation);

// Keeps the view on the application's own pages: navigation away from the origin and new
// windows are refused, and the context menu keeps only editing and spelling entries.
void lock_down(WebKitWebView* view);

// Dispatches one event on the page's window as CustomEvent "quenbar:event" with detail
// {event, payload}. The name and the payload's JSON travel as arguments of a function call;
// nothing of them becomes script text.
void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json);

// True for addresses on the application's own origin.
bool is_app_address(const char* uri);

}  // namespace quenbar::platform
