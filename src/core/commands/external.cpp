/*
 * Hands addresses and files to the desktop through dispatch::Launcher and turns its outcomes into
 * command errors. Both functions call the launcher, return on Launched and throw on StartFailed or
 * ExitFailed; the StartFailed text also carries the launcher's own error. Revealing a file is
 * registered as a command here, while open_url serves other command code.
 */
#include "core/commands/external.hpp"

#include "core/commands/registry.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::external {

using dispatch::LaunchResult;

void open_url(const std::string& url, std::string_view label, const dispatch::Launcher& launcher) {
  LaunchResult result = launcher.open_uri(url);
  // Success is a plain return and failure an exception. A status without a case here would leave
  // the switch and count as success, so a new one needs its own case.
  switch (result.status) {
    case LaunchResult::Status::Launched:
      return;
    case LaunchResult::Status::StartFailed:
      throw dispatch::CommandError(dispatch::ErrorKind::LaunchFailed,
                                   "Could not open " + std::string(label) + ": " + result.error);
    case LaunchResult::Status::ExitFailed:
      throw dispatch::CommandError(dispatch::ErrorKind::LaunchFailed,
                                   std::string(label) + " could not open the requested page.");
  }
}

}  // namespace quenbar::commands::external

namespace quenbar::commands::projects {

using dispatch::LaunchResult;

void reveal_in_finder(const std::string& path, const dispatch::Launcher& launcher,
                      storage::FileSystem& files) {
  // The trimmed copy is what gets examined, revealed and quoted in the error, so all three refer
  // to the same path.
  std::string trimmed(storage::trim_unicode_white_space(path));
  // Filled by files.status, whose true result means failure. The order of the test below matters:
  // an empty path does not reach the file system, and info is read only after the status call has
  // succeeded.
  storage::FileSystem::Status info;
  // The status follows a symbolic link: a link to a regular file counts, a directory does not.
  if (trimmed.empty() || files.status(trimmed, info) || !info.regular_file) {
    throw dispatch::CommandError(dispatch::ErrorKind::FileUnavailable,
                                 "File is unavailable or was moved: " + trimmed);
  }
  LaunchResult result = launcher.reveal_file(trimmed);
  switch (result.status) {
    case LaunchResult::Status::Launched:
      return;
    case LaunchResult::Status::StartFailed:
      throw dispatch::CommandError(dispatch::ErrorKind::FileManagerFailed,
                                   "Could not open the file manager: " + result.error);
    case LaunchResult::Status::ExitFailed:
      throw dispatch::CommandError(dispatch::ErrorKind::FileManagerFailed,
                                   "The file manager could not reveal the selected file.");
  }
}

}  // namespace quenbar::commands::projects

namespace quenbar::commands {

void register_external_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("reveal_in_finder", Mode::Sync, [](const Args& args, AppHandle& app) {
    projects::reveal_in_finder(args.path("path"), app.launcher(), app.files());
    // StartFailed and ExitFailed have already thrown by now, so the empty value carries no details
    // of the launch.
    return json::Value();
  });
}

}  // namespace quenbar::commands
