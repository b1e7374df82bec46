/*
 * Builds the storage for the application's data directory and runs the legacy migration before
 * handing it out, so callers receive it already migrated. Failures in either step are turned into
 * StorageIo command errors.
 */
#include "core/commands/app_storage.hpp"

#include <exception>
#include <optional>
#include <string>

#include "core/dispatch/command_error.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::commands {

storage::JsonStorage app_storage(const dispatch::AppHandle& app) {
  std::filesystem::path directory;
  try {
    directory = app.data_root() / kAppIdentifier;
  } catch (const std::exception& error) {
    throw dispatch::CommandError(
        dispatch::ErrorKind::StorageIo,
        std::string("Could not resolve app data directory: ") + error.what());
  }
  std::optional<std::filesystem::path> legacy;
  // The legacy folder is a sibling of the current one. With an empty data root the directory is a
  // bare name without a parent, and legacy stays empty.
  if (directory.has_parent_path()) {
    legacy = directory.parent_path() / kLegacyAppIdentifier;
  }
  storage::JsonStorage storage(directory, app.files());
  try {
    storage.migrate_legacy_storage(legacy);
  } catch (const storage::StorageError& error) {
    throw dispatch::CommandError(dispatch::ErrorKind::StorageIo,
                                 std::string("Could not migrate legacy app data: ") + error.what());
  }
  return storage;
}

}  // namespace quenbar::commands
