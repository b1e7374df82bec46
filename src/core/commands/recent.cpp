/*
 * Serves the recent-file list and the current session from the app's storage. Each command handler
 * calls a function of the same name in the recent namespace, which obtains the storage and makes
 * one storage call, and the handler then writes the result as JSON. The functions return typed
 * records, so they can also be called without the command table.
 */
#include "core/commands/recent.hpp"

#include <utility>

#include "core/commands/app_storage.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::recent {

std::vector<storage::RecentFile> add_recent_file(const dispatch::AppHandle& app, std::string path) {
  // The storage is obtained before the clock is read, since C++17 evaluates the object expression
  // ahead of the call's arguments.
  return app_storage(app).add_recent_file(std::move(path), app.clock().now_ms());
}

// Passes no time and answers the session, not the recent list, so a caller that shows the list has
// to load it separately.
storage::CurrentSession open_recent_file(const dispatch::AppHandle& app, std::string path) {
  return app_storage(app).open_recent_file(std::move(path));
}

std::vector<storage::RecentFile> load_recent_files(const dispatch::AppHandle& app) {
  return app_storage(app).load_recent_files();
}

std::vector<storage::RecentFile> clear_recent_files(const dispatch::AppHandle& app) {
  // Returns what the storage answers after clearing, which spares the caller a second load.
  return app_storage(app).clear_recent_files();
}

storage::CurrentSession load_current_session(const dispatch::AppHandle& app) {
  return app_storage(app).load_current_session();
}

storage::CurrentSession clear_current_session(const dispatch::AppHandle& app) {
  return app_storage(app).clear_current_session();
}

}  // namespace quenbar::commands::recent

namespace quenbar::commands {

void register_recent_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("add_recent_file", Mode::Sync, [](const Args& args, AppHandle& app) {
    // The path is read with args.path, not as plain required text, and the resulting string is
    // moved through to the storage.
    return json::write(recent::add_recent_file(app, args.path("path")));
  });
  table.add("open_recent_file", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(recent::open_recent_file(app, args.path("path")));
  });
  table.add("load_recent_files", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(recent::load_recent_files(app));
  });
  table.add("clear_recent_files", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(recent::clear_recent_files(app));
  });
  table.add("load_current_session", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(recent::load_current_session(app));
  });
  table.add("clear_current_session", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(recent::clear_current_session(app));
  });
}

}  // namespace quenbar::commands
