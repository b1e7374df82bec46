/*
 * Registers the commands that read and change track projects, plus one that checks a list of
 * paths. A storage-backed handler turns its JSON arguments into typed locals, obtains the storage,
 * calls one storage method and passes the returned project list through the shared answer lambda.
 * No project data is kept here between commands; what a change means is decided by the storage
 * method. The path check is the exception: it goes to the file system and answers availability
 * records instead of projects.
 */
#include "core/commands/projects.hpp"

#include <utility>

#include "core/commands/app_storage.hpp"
#include "core/commands/history/import_check.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::projects {

// Only supplies the word "project" and the shared limit to check_paths. The reference commands
// call the same function with their own word, so a change to the checking itself affects both.
std::vector<ProjectPathAvailability> check_project_paths(const std::vector<std::string>& paths,
                                                         storage::FileSystem& files) {
  return check_paths(paths, "project", kPathCheckLimit, files);
}

}  // namespace quenbar::commands::projects

namespace quenbar::commands {

void register_project_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;
  using storage::JsonStorage;
  using Text = std::string;
  using OptionalText = std::optional<std::string>;
  // Every argument is read before the storage is resolved, so a refused argument changes
  // nothing; the clock is read once, after the storage.
  const auto answer = [](JsonStorage::Projects projects) { return json::write(projects); };

  // Each handler captures answer by copy, since it runs long after this function and its locals
  // are gone.
  table.add("load_track_projects", Mode::Sync, [answer](const Args&, AppHandle& app) {
    return answer(app_storage(app).load_track_projects());
  });
  table.add("create_track_project", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    // Arguments that are handed over with std::move are non-const locals, because moving from a
    // const string would silently copy it. Ids that are only passed along stay const.
    Text name = args.required<Text>("name");
    // The storage is a const local, so the methods the handlers call on it have to be const
    // members.
    const JsonStorage storage = app_storage(app);
    return answer(storage.create_track_project(std::move(name), app.clock().now_ms()));
  });
  table.add("delete_track_project", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // This delete passes no time, unlike the deletes of versions, linked files and custom items
    // below, which act on a project that remains.
    return answer(app_storage(app).delete_track_project(project_id));
  });
  table.add("rename_track_project", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    // Arguments are read in the order written, so when several are bad the first one read decides
    // the error. Reordering these lines changes which error the caller sees.
    const Text project_id = args.required<Text>("projectId");
    Text name = args.required<Text>("name");
    const JsonStorage storage = app_storage(app);
    return answer(storage.rename_track_project(project_id, std::move(name), app.clock().now_ms()));
  });
  table.add("set_track_project_status", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // The status is converted to its enum here, so the storage receives a TrackProjectStatus and
    // not text.
    const auto status = args.required<storage::TrackProjectStatus>("status");
    const JsonStorage storage = app_storage(app);
    return answer(storage.set_track_project_status(project_id, status, app.clock().now_ms()));
  });
  table.add("update_track_project_notes", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // The notes are replaced as a whole by the text sent; nothing is merged with earlier notes at
    // this level.
    Text notes = args.required<Text>("notes");
    const JsonStorage storage = app_storage(app);
    return answer(
        storage.update_track_project_notes(project_id, std::move(notes), app.clock().now_ms()));
  });
  table.add("add_project_version", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    Text label = args.required<Text>("label");
    Text notes = args.required<Text>("notes");
    auto entry = args.required<storage::AnalysisHistoryEntry>("historyEntry");
    // The path sits inside the entry, where args.path cannot fetch it as an argument of its own,
    // so it is checked separately under the name of the argument that carries it.
    args.check_path("historyEntry", entry.path);
    // The entry comes from the caller, so it goes through the same check as imported history
    // entries. This must happen before the storage call below, which moves the entry away.
    history::check_imported_entry(entry);
    const JsonStorage storage = app_storage(app);
    return answer(storage.add_project_version(project_id, std::move(label), std::move(notes),
                                              std::move(entry), app.clock().now_ms()));
  });
  table.add("update_project_version", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // Both ids are plain strings, so swapping them in the storage call would still compile. The
    // order is project first, then version.
    const Text version_id = args.required<Text>("versionId");
    Text label = args.required<Text>("label");
    Text notes = args.required<Text>("notes");
    const JsonStorage storage = app_storage(app);
    return answer(storage.update_project_version(project_id, version_id, std::move(label),
                                                 std::move(notes), app.clock().now_ms()));
  });
  table.add("delete_project_version", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    const Text version_id = args.required<Text>("versionId");
    const JsonStorage storage = app_storage(app);
    // The project id goes along with the version id, and the time is passed because the
    // surrounding project stays.
    return answer(storage.delete_project_version(project_id, version_id, app.clock().now_ms()));
  });
  table.add(
      "relink_project_version_source", Mode::Sync, [answer](const Args& args, AppHandle& app) {
        const Text project_id = args.required<Text>("projectId");
        const Text version_id = args.required<Text>("versionId");
        // The path goes through args.path, while the file name and format are separate text
        // arguments and are not derived from it. All three are moved, so none of them may be used
        // after the storage call.
        Text path = args.path("path");
        Text file_name = args.required<Text>("fileName");
        Text format = args.required<Text>("format");
        const JsonStorage storage = app_storage(app);
        return answer(storage.relink_project_version_source(project_id, version_id, std::move(path),
                                                            std::move(file_name), std::move(format),
                                                            app.clock().now_ms()));
      });
  table.add("add_project_linked_file", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    Text label = args.required<Text>("label");
    // The label is read before the path here, and the storage call takes them in the same order.
    // Both are strings, so the compiler would not notice an exchange.
    Text path = args.path("path");
    const JsonStorage storage = app_storage(app);
    return answer(storage.add_project_linked_file(project_id, std::move(label), std::move(path),
                                                  app.clock().now_ms()));
  });
  table.add("delete_project_linked_file", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    const Text file_id = args.required<Text>("fileId");
    const JsonStorage storage = app_storage(app);
    return answer(storage.delete_project_linked_file(project_id, file_id, app.clock().now_ms()));
  });
  table.add("set_track_project_reference", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // An absent path stays an empty optional and is forwarded as such, which leaves its meaning to
    // the storage method. optional_path is the counterpart of args.path for an argument that may
    // be left out.
    OptionalText path = args.optional_path("referencePath");
    const JsonStorage storage = app_storage(app);
    return answer(
        storage.set_track_project_reference(project_id, std::move(path), app.clock().now_ms()));
  });
  table.add("set_track_project_reference_entry", Mode::Sync,
            [answer](const Args& args, AppHandle& app) {
              const Text project_id = args.required<Text>("projectId");
              // This command names the reference by id where the one above takes a path, so it is
              // read as plain optional text without path handling. It is not moved and can stay
              // const.
              const OptionalText reference_id = args.optional<Text>("referenceId");
              const JsonStorage storage = app_storage(app);
              return answer(storage.set_track_project_reference_entry(project_id, reference_id,
                                                                      app.clock().now_ms()));
            });
  table.add("add_project_custom_item", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    Text label = args.required<Text>("label");
    // Only the label comes from the caller; no item id is sent, whereas the update and delete
    // commands below need one.
    const JsonStorage storage = app_storage(app);
    return answer(
        storage.add_project_custom_item(project_id, std::move(label), app.clock().now_ms()));
  });
  table.add("update_project_custom_item", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    const Text item_id = args.required<Text>("itemId");
    Text label = args.required<Text>("label");
    // The two flags are neighbours of the same type, both here and in the storage call, so an
    // exchange would compile unnoticed. Both are required along with the label: a caller that
    // changes one flag sends the other values again.
    const bool enabled = args.required<bool>("enabled");
    const bool completed = args.required<bool>("completed");
    const JsonStorage storage = app_storage(app);
    return answer(storage.update_project_custom_item(project_id, item_id, std::move(label), enabled,
                                                     completed, app.clock().now_ms()));
  });
  table.add("delete_project_custom_item", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    const Text item_id = args.required<Text>("itemId");
    const JsonStorage storage = app_storage(app);
    return answer(storage.delete_project_custom_item(project_id, item_id, app.clock().now_ms()));
  });
  // Manual items have just this command: it takes no label, and unlike custom items they have no
  // command here to add or delete one.
  table.add("update_project_manual_item", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    const Text item_id = args.required<Text>("itemId");
    const bool enabled = args.required<bool>("enabled");
    const bool completed = args.required<bool>("completed");
    const JsonStorage storage = app_storage(app);
    return answer(storage.update_project_manual_item(project_id, item_id, enabled, completed,
                                                     app.clock().now_ms()));
  });
  table.add("set_project_final_analysis", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text project_id = args.required<Text>("projectId");
    // The project id is required but the entry id may be absent, in which case an empty optional
    // reaches the storage method.
    const OptionalText entry_id = args.optional<Text>("historyEntryId");
    const JsonStorage storage = app_storage(app);
    return answer(storage.set_project_final_analysis(project_id, entry_id, app.clock().now_ms()));
  });
  table.add(
      "reset_project_release_readiness", Mode::Sync, [answer](const Args& args, AppHandle& app) {
        // The project id is the only input, so which parts are reset is settled entirely in the
        // storage method.
        const Text project_id = args.required<Text>("projectId");
        const JsonStorage storage = app_storage(app);
        return answer(storage.reset_project_release_readiness(project_id, app.clock().now_ms()));
      });
  // Does not capture answer, because the result is a list of path records and not projects. It
  // uses the app's file system and never obtains the storage.
  table.add("check_project_paths", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(projects::check_project_paths(args.paths("paths"), app.files()));
  });
}

}  // namespace quenbar::commands
