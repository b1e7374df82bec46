/*
 * Registers the commands that read and change the reference library, together with the checks they
 * make on data sent by the caller. Adding and relinking run the most steps: the nested paths, the
 * file information and the optional analysis are all checked before the storage is obtained, so a
 * refusal there leaves the library as it was. The storage-backed commands answer through one
 * shared lambda, while the path check works on the file system alone.
 */
#include "core/commands/references.hpp"

#include <utility>

#include "core/commands/app_storage.hpp"
#include "core/commands/history/import_check.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::references {

void check_reference_analysis(const std::optional<audio::metrics::AudioAnalysisResult>& analysis) {
  // A missing analysis passes, since it is optional; only one that is present has its values
  // checked.
  if (analysis && !history::analysis_values_are_valid(*analysis)) {
    throw dispatch::CommandError(dispatch::ErrorKind::InvalidInput,
                                 "Reference analysis is invalid.");
  }
}

void check_reference_file(const audio::decode::AudioFileInfo& file) {
  if (!history::file_info_is_valid(file)) {
    // The error kind differs from the one for a bad analysis, so a caller can tell the two
    // refusals apart without reading the text.
    throw dispatch::CommandError(dispatch::ErrorKind::ReferenceFileInvalid,
                                 "Reference file information is invalid.");
  }
}

std::vector<ReferencePathAvailability> check_reference_paths(const std::vector<std::string>& paths,
                                                             storage::FileSystem& files) {
  // The word "reference" and the shared limit are all this adds to check_paths, which the project
  // commands use too.
  return check_paths(paths, "reference", kPathCheckLimit, files);
}

}  // namespace quenbar::commands::references

namespace quenbar::commands {

void register_reference_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;
  using storage::JsonStorage;
  using Text = std::string;
  using Analysis = audio::metrics::AudioAnalysisResult;
  // Every argument is read and the measurement checked before the storage is resolved.
  const auto answer = [](JsonStorage::References references) { return json::write(references); };

  table.add("load_references", Mode::Sync, [answer](const Args&, AppHandle& app) {
    return answer(app_storage(app).load_references());
  });
  table.add("add_reference_entry", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    auto entry = args.required<storage::NewReferenceEntry>("entry");
    args.check_path("entry", entry.path);
    // The entry carries two paths, its own and the one inside its file information. Both are
    // checked under the argument name "entry", and neither check covers the other.
    args.check_path("entry", entry.file.path);
    references::check_reference_file(entry.file);
    references::check_reference_analysis(entry.analysis);
    const JsonStorage storage = app_storage(app);
    return answer(storage.add_reference_entry(std::move(entry), app.clock().now_ms()));
  });
  table.add("update_reference_entry", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text reference_id = args.required<Text>("referenceId");
    Text title = args.required<Text>("title");
    Text artist = args.required<Text>("artist");
    // The tags arrive as one list and are passed on whole, so the caller sends the complete list
    // and not single additions.
    auto tags = args.required<std::vector<Text>>("tags");
    Text comment = args.required<Text>("comment");
    const JsonStorage storage = app_storage(app);
    return answer(storage.update_reference_entry(reference_id, std::move(title), std::move(artist),
                                                 std::move(tags), std::move(comment),
                                                 app.clock().now_ms()));
  });
  table.add("relink_reference_entry", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text reference_id = args.required<Text>("referenceId");
    Text path = args.path("path");
    Text file_name = args.required<Text>("fileName");
    auto file = args.required<audio::decode::AudioFileInfo>("file");
    // The file information has a path of its own besides the "path" argument, so it needs a
    // separate check. It also has to come before the move into the storage call.
    args.check_path("file", file.path);
    references::check_reference_file(file);
    // An absent analysis passes the check and reaches the storage as an empty optional, so a
    // relink without a new measurement is accepted here.
    auto analysis = args.optional<Analysis>("analysis");
    references::check_reference_analysis(analysis);
    const JsonStorage storage = app_storage(app);
    return answer(storage.relink_reference_entry(reference_id, std::move(path),
                                                 std::move(file_name), std::move(file),
                                                 std::move(analysis), app.clock().now_ms()));
  });
  table.add("delete_reference_entry", Mode::Sync, [answer](const Args& args, AppHandle& app) {
    const Text reference_id = args.required<Text>("referenceId");
    // Deleting needs only the id: no time is passed, unlike in the add, update and relink
    // commands.
    return answer(app_storage(app).delete_reference_entry(reference_id));
  });
  table.add("check_reference_paths", Mode::Sync, [](const Args& args, AppHandle& app) {
    // Answers the availability records directly instead of the library, so it does not use the
    // shared lambda.
    return json::write(references::check_reference_paths(args.paths("paths"), app.files()));
  });
}

}  // namespace quenbar::commands
