/*
 * Loads and saves the application settings by way of the storage that app_storage finds for the
 * app handle, and offers both as synchronous commands. The two functions hold no copy of the
 * settings, so each call goes to the storage again.
 */
#include "core/commands/settings.hpp"

#include "core/commands/app_storage.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::settings {

storage::AppSettings load_settings(const dispatch::AppHandle& app) {
  // load() answers more than the settings; only that part is handed on.
  return app_storage(app).load().settings;
}

storage::AppSettings save_settings(const dispatch::AppHandle& app,
                                   const storage::AppSettings& settings) {
  // Answers what the storage returns and not the argument, so the caller should go on with the
  // returned settings.
  return app_storage(app).save_settings(settings);
}

}  // namespace quenbar::commands::settings

namespace quenbar::commands {

void register_settings_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("load_settings", Mode::Sync,
            [](const Args&, AppHandle& app) { return json::write(settings::load_settings(app)); });
  table.add("save_settings", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(
        settings::save_settings(app, args.required<storage::AppSettings>("settings")));
  });
}

}  // namespace quenbar::commands
