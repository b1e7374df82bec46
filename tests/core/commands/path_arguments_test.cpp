// Every command that takes a path refuses one holding the NUL character before acting on it:
// the system would stop reading the path there and reach another file than the one checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "platform/services/launcher.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;

// One dispatcher runs a table of commands, each given one bad path among otherwise plausible
// arguments. The whole error text is compared, so a command that fails for another reason, such as
// an unknown project, does not pass.
TEST(PathArgumentsTest, APathHoldingNulIsRefusedByEveryCommand) {
  const quenbar::testing::TempFolder folder("quenbar-paths");
  const fs::path& root = folder.path();
  // The file has to exist: a command that cut the path at the NUL would then find something to
  // open and would not fail by chance.
  const fs::path real = root / "real.wav";
  std::ofstream(real) << "RIFF";

  // The prefix names a real file; what follows the NUL would lead elsewhere.
  const std::string path = "\"" + real.string() + R"(\u0000/../../etc/passwd.json")";
  // The path is put into the record as a value, and the writer does the escaping. The length 8
  // counts the NUL and the seven characters after it; without it the string would end at the NUL
  // and be empty.
  json::Value sample = json::write(storage::testing::sample_entry());
  *sample.find("path") = json::Value(real.string() + std::string("\0/x.json", 8));
  const std::string entry = json::write_compact(sample);
  // A path inside a record is refused as any text of an argument is.
  const char* record = "a text cannot contain the NUL character";
  // key is the argument the error must name. For a path inside a record that is the whole
  // argument, such as entry, and those rows replace the default reason.
  struct Case {
    const char* command;
    std::string args;
    const char* key;
    const char* reason = "a path cannot contain the NUL character";
  };
  // path already has its quotes, so the rows splice it in bare. The spectrum comparison appears
  // twice to put the bad path in each of its two arguments, and the history check puts a good path
  // first, so looking at the first item alone would not be enough.
  const std::vector<Case> cases = {
      {"add_recent_file", R"({"path":)" + path + "}", "path"},
      {"open_recent_file", R"({"path":)" + path + "}", "path"},
      {"reveal_in_finder", R"({"path":)" + path + "}", "path"},
      {"inspect_audio_file", R"({"path":)" + path + "}", "path"},
      {"analyze_audio_file", R"({"jobId":"job","path":)" + path + "}", "path"},
      {"scan_audio_folder", R"({"path":)" + path + "}", "path"},
      {"load_playback_slot", R"({"slot":"a","path":)" + path + "}", "path"},
      {"load_playback_file", R"({"path":)" + path + "}", "path"},
      {"compare_audio_spectrum", R"({"jobId":"job","aPath":)" + path + R"(,"bPath":"/b.wav"})",
       "aPath"},
      {"compare_audio_spectrum",
       R"({"jobId":"job","aPath":")" + real.string() + R"(","bPath":)" + path + "}", "bPath"},
      {"check_analysis_history_paths", R"({"paths":["/a.wav",)" + path + "]}", "paths"},
      {"read_analysis_json_report", R"({"path":)" + path + "}", "path"},
      {"save_analysis_report", R"({"path":)" + path + R"(,"content":"x"})", "path"},
      {"save_analysis_json_report", R"({"path":)" + path + R"(,"content":"{}"})", "path"},
      {"save_pdf_report", R"({"path":)" + path + R"(,"bytes":[37]})", "path"},
      {"add_analysis_history_entry", R"({"entry":)" + entry + "}", "entry", record},
      {"import_analysis_history_entry", R"({"entry":)" + entry + "}", "entry", record},
      {"add_project_version",
       R"({"projectId":"p","label":"v","notes":"","historyEntry":)" + entry + "}", "historyEntry",
       record},
      {"relink_project_version_source",
       R"({"projectId":"p","versionId":"v","path":)" + path + R"(,"fileName":"a","format":"wav"})",
       "path"},
      {"add_project_linked_file", R"({"projectId":"p","label":"l","path":)" + path + "}", "path"},
      {"set_track_project_reference", R"({"projectId":"p","referencePath":)" + path + "}",
       "referencePath"},
      {"check_project_paths", R"({"paths":[)" + path + "]}", "paths"},
      {"relink_reference_entry",
       R"({"referenceId":"r","path":)" + path + R"(,"fileName":"a","file":{}})", "path"},
      {"check_reference_paths", R"({"paths":[)" + path + "]}", "paths"},
  };

  // The handle is given the address of this launcher, so the launcher is declared first and
  // destroyed after it.
  platform::services::Launcher launcher;
  dispatch::HandleServices services;
  // The test does not create this folder, which lets its absence at the end prove that no command
  // stored anything.
  services.data_root = root / "data";
  dispatch::AppHandle app(nullptr, nullptr, &launcher, services);
  dispatch::Dispatcher dispatcher(app, build_command_table());
  for (const Case& c : cases) {
    // The trace names the failing row's command, as the expectations sit in a shared loop.
    SCOPED_TRACE(c.command);
    const auto answer = dispatcher.run_now(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, std::string("invalid args `") + c.key + "` for command `" + c.command +
                               "`: " + c.reason);
  }
  EXPECT_FALSE(fs::exists(root / "data")) << "nothing may be stored";
}

}  // namespace
}  // namespace quenbar::commands
