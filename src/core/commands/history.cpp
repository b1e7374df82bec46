/*
 * Carries the analysis history commands from JSON arguments to the storage and back. A handler
 * reads its arguments, checks the paths inside a new or imported entry, calls the matching
 * function and writes the resulting list as JSON. Entries are moved along this chain rather than
 * copied. Import also passes through check_imported_entry, and the path check uses the file system
 * without obtaining the storage.
 */
#include "core/commands/history.hpp"

#include <utility>

#include "core/commands/app_storage.hpp"
#include "core/commands/history/import_check.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::history {

History load_analysis_history(const dispatch::AppHandle& app) {
  return app_storage(app).load_analysis_history();
}

History clear_analysis_history(const dispatch::AppHandle& app) {
  return app_storage(app).clear_analysis_history();
}

History add_analysis_history_entry(const dispatch::AppHandle& app,
                                   storage::NewAnalysisHistoryEntry entry) {
  // Obtained before the clock is read, so the time handed over does not predate the opening of the
  // storage.
  const storage::JsonStorage storage = app_storage(app);
  return storage.add_analysis_history_entry(std::move(entry), app.clock().now_ms());
}

History delete_analysis_history_entry(const dispatch::AppHandle& app, const std::string& entry_id) {
  return app_storage(app).delete_analysis_history_entry(entry_id);
}

History import_analysis_history_entry(const dispatch::AppHandle& app,
                                      storage::AnalysisHistoryEntry entry) {
  // The check has to read the entry before the std::move below gives its contents away.
  check_imported_entry(entry);
  const storage::JsonStorage storage = app_storage(app);
  return storage.import_analysis_history_entry(std::move(entry), app.clock().now_ms());
}

std::vector<HistoryPathAvailability> check_analysis_history_paths(
    const std::vector<std::string>& paths, storage::FileSystem& files) {
  // The word "history" goes into the limit error: 101 paths give "Too many history paths to check.
  // Maximum: 100."
  return check_paths(paths, "history", kHistoryPathCheckLimit, files);
}

}  // namespace quenbar::commands::history

namespace quenbar::commands {

void register_history_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("load_analysis_history", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(history::load_analysis_history(app));
  });
  table.add("clear_analysis_history", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(history::clear_analysis_history(app));
  });
  table.add("add_analysis_history_entry", Mode::Sync, [](const Args& args, AppHandle& app) {
    // The entry holds two paths, its own and the one in its file info. Both are checked under the
    // argument name "entry", and this must happen before the entry is moved on.
    auto entry = args.required<storage::NewAnalysisHistoryEntry>("entry");
    args.check_path("entry", entry.path);
    args.check_path("entry", entry.file_info.path);
    return json::write(history::add_analysis_history_entry(app, std::move(entry)));
  });
  // The id is passed on as received, so the storage method decides what an unknown one does.
  table.add("delete_analysis_history_entry", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(
        history::delete_analysis_history_entry(app, args.required<std::string>("entryId")));
  });
  table.add("import_analysis_history_entry", Mode::Sync, [](const Args& args, AppHandle& app) {
    // Only the path is checked at this level; the bounds on the other members follow in
    // check_imported_entry.
    auto entry = args.required<storage::AnalysisHistoryEntry>("entry");
    args.check_path("entry", entry.path);
    return json::write(history::import_analysis_history_entry(app, std::move(entry)));
  });
  // The answer can be shorter than the request, because blank and repeated paths are dropped. A
  // caller has to match results by path text, not by position.
  table.add("check_analysis_history_paths", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(history::check_analysis_history_paths(args.paths("paths"), app.files()));
  });
}

}  // namespace quenbar::commands
