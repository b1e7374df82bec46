// Every command refuses a text holding the NUL character, wherever it sits in its arguments,
// before anything is stored or sent on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/launcher.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;

// Stands in for the system launcher: it keeps each URI it is asked to open instead of opening it,
// and answers with a default result, which the command takes as success.
class RecordingLauncher final : public dispatch::Launcher {
 public:
  dispatch::LaunchResult open_uri(const std::string& uri) const override {
    opened.push_back(uri);
    return {};
  }
  dispatch::LaunchResult reveal_file(const std::string&) const override { return {}; }
  // Mutable because open_uri is const in the interface and still has to record.
  mutable std::vector<std::string> opened;
};

TEST(TextArgumentsTest, ATextHoldingNulIsRefusedBeforeItIsStoredOrSent) {
  const quenbar::testing::TempFolder folder("quenbar-texts");
  const fs::path& root = folder.path();

  // A complete sample entry, so that the NUL in the label is what the add_project_version case is
  // refused for.
  const std::string entry = json::write_compact(json::write(storage::testing::sample_entry()));
  // In a raw string the escape stays six plain characters; it becomes a NUL only when the JSON is
  // parsed, so the check has to work on decoded text.
  const std::string reference =
      R"({"path":"/m/a.wav","fileName":"a.wav","title":"Night\u0000Drive","artist":"",)"
      R"("tags":[],"comment":"","file":{"path":"/m/a.wav","fileName":"a.wav","extension":"wav",)"
      R"("format":"wav","formatLabel":"WAV","codec":"PCM","fileSizeBytes":1}})";
  // The key is the top-level argument the error must name, not the place of the NUL inside it: a
  // bad title within the entry is reported as "entry".
  struct Case {
    const char* command;
    std::string args;
    const char* key;
  };
  // The ids "p", "v" and "r" belong to nothing stored, so an answer about the NUL also shows that
  // the arguments are checked before any project or reference is looked up.
  const std::vector<Case> cases = {
      {"create_track_project", R"({"name":"Night\u0000Drive"})", "name"},
      {"rename_track_project", R"({"projectId":"p","name":"Mix\u0000"})", "name"},
      {"add_project_version",
       R"({"projectId":"p","label":"v1\u0000","notes":"","historyEntry":)" + entry + "}", "label"},
      {"update_project_version",
       R"({"projectId":"p","versionId":"v","label":"v","notes":"a\u0000b"})", "notes"},
      {"add_reference_entry", R"({"entry":)" + reference + "}", "entry"},
      {"update_reference_entry",
       R"({"referenceId":"r","title":"t","artist":"","tags":["ok","a\u0000"],"comment":""})",
       "tags"},
      // A member name counts as a text of the argument too.
      {"update_reference_entry", R"({"referenceId":"r","title":{"a\u0000":1}})", "title"},
      {"open_creative_reference_search", R"({"platform":"spotify","searchQuery":"a\u0000b"})",
       "searchQuery"},
  };

  // Declared before the app, which is given its address, so that it is destroyed after it.
  RecordingLauncher launcher;
  dispatch::HandleServices services;
  // This directory is deliberately not created, so that its existence after the loop would betray
  // a write.
  services.data_root = root / "data";
  dispatch::AppHandle app(nullptr, nullptr, &launcher, services);
  dispatch::Dispatcher dispatcher(app, build_command_table());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto answer = dispatcher.run_now(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, std::string("invalid args `") + c.key + "` for command `" + c.command +
                               "`: a text cannot contain the NUL character");
  }
  // Checked once after the loop, so a write or a launch by any one of the cases is caught.
  EXPECT_FALSE(fs::exists(root / "data")) << "nothing may be stored";
  EXPECT_TRUE(launcher.opened.empty()) << "nothing may be sent";

  // The same search without the NUL is sent.
  EXPECT_TRUE(dispatcher
                  .run_now("open_creative_reference_search",
                           R"({"platform":"spotify","searchQuery":"a b"})")
                  .ok);
  // The space is sent percent-encoded as %20. Comparing the whole list also shows that exactly one
  // URI was opened.
  EXPECT_EQ(launcher.opened, std::vector<std::string>{"https://open.spotify.com/search/a%20b"});
}

}  // namespace
}  // namespace quenbar::commands
