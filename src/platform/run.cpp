#include "platform/run.hpp"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "platform/assets/embedded_asset.hpp"
#include "platform/audio/portaudio_output.hpp"
#include "platform/config/app_context.hpp"
#include "platform/services/launcher.hpp"
#include "platform/shell.hpp"

namespace quenbar::platform {

void run() {
  // 1. The shell with its defaults (the application menu's Quit among them).
  Shell shell;
  // 2, 3. The job registry and the playback engine, one each for the whole process; the
  // application handle carries them to every command. The player gets the system's sound
  // output, which is opened only at the first play; pages and files go to the desktop.
  services::Launcher launcher;
  dispatch::AppHandle app(&shell.events(), audio::make_portaudio_output(), &launcher);
  // 4. The native dialogs are part of the shell (shell.dialogs()), offered to the page
  // through its permission set.
  // 5. The dispatcher answers every application command.
  dispatch::Dispatcher dispatcher(app, commands::build_command_table());
  shell.set_dispatcher(&dispatcher);
  // 6. The configuration and the embedded interface, built once on their own thread.
  config::AppContext context = config::build_on_context_thread(
      [] { return config::build_app_context(assets::embedded_assets()); });
  // 7. The window and its page; the main thread stays in the event loop from here on.
  std::optional<std::filesystem::path> data_dir;
  try {
    data_dir = app.data_root() / std::string(context.config.identifier);
  } catch (const std::exception&) {
    // No home to keep site data in: the page's storage lasts for this run only.
  }
  std::string failure;
  std::optional<int> status = shell.run(context, data_dir, failure);
  if (!status) {
    config::fatal_start_up("failed to run Quenbar application: " + failure);
  }
  // Every stored change was written when it was made; work still running on the command
  // threads has no window to answer to, so the process ends here without waiting for it.
  std::fflush(nullptr);
  ::_exit(*status);
}

}  // namespace quenbar::platform
