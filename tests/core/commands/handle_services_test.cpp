// The commands read the time and the disk through the application handle, so a test can fix
// the clock and see (or fail) every file operation; and the in-process run the sanitizer builds
// use answers exactly as the invocation tool does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/commands/command_table_assembly.hpp"
#include "core/commands/invoke_support.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/clock.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/launcher.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/store/file_system.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// Keeps commands such as reveal_in_finder from opening anything on the machine that runs the
// tests: both calls ignore their argument and return a value-initialised result.
class NoLauncher final : public dispatch::Launcher {
 public:
  dispatch::LaunchResult open_uri(const std::string&) const override { return {}; }
  dispatch::LaunchResult reveal_file(const std::string&) const override { return {}; }
};

// The real file system, noting each operation the commands route through the handle.
class RecordingFileSystem final : public storage::FileSystem {
 public:
  // Each override notes the call first and then calls the base class by its qualified name. The
  // real operation still happens and its error code passes through unchanged, and an operation
  // that fails is on record just like one that succeeds.
  std::error_code status(const fs::path& path, Status& out) override {
    note("status", path);
    return FileSystem::status(path, out);
  }
  std::error_code symlink_status(const fs::path& path, Status& out) override {
    note("symlink_status", path);
    return FileSystem::symlink_status(path, out);
  }
  std::error_code visit_directory(const fs::path& path, const EntryVisitor& visit,
                                  bool& incomplete) override {
    note("visit_directory", path);
    return FileSystem::visit_directory(path, visit, incomplete);
  }
  std::error_code read_bounded(const fs::path& path, std::size_t limit, std::string& out) override {
    note("read_bounded", path);
    return FileSystem::read_bounded(path, limit, out);
  }
  std::error_code replace_file(const fs::path& path, std::string_view bytes,
                               const ReplaceGuard& guard, ReplaceRefusal& refusal) override {
    note("replace_file", path);
    return FileSystem::replace_file(path, bytes, guard, refusal);
  }
  std::error_code lock_file(const fs::path& path, int& fd) override {
    note("lock_file", path);
    return FileSystem::lock_file(path, fd);
  }

  // Hands over the record and leaves an empty one behind in a single locked step, so the next call
  // sees only what was noted after this one.
  std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(seen_, {});
  }

 private:
  // Joins operation and path with exactly one space, as in "status /tmp/x/take.wav". The expected
  // strings in the test cases are built the same way, so a change here must be made there too.
  void note(const char* operation, const fs::path& path) {
    const std::lock_guard lock(mutex_);
    seen_.push_back(std::string(operation) + " " + path.string());
  }

  // Guards seen_, so that notes arriving from more than one thread cannot corrupt the vector.
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

// The result already carries its surrounding quotes and escapes, so callers splice it into JSON
// text without adding quotes of their own.
std::string quoted(const std::string& text) {
  return json::write_compact(json::Value(text));
}

class HandleServicesTest : public ::testing::Test {
 protected:
  // The services hold plain addresses of this fixture's members, which works because the fixture
  // outlives the handle built from them. The handle and the dispatcher are optionals so that they
  // can be built here, once the services are filled in.
  HandleServicesTest() {
    dispatch::HandleServices services;
    services.clock = &clock_;
    services.files = &files_;
    // Puts the store inside the temporary folder, under data/com.quenbar.desktop, so no test
    // touches the user's own data.
    services.data_root = folder_ / "data";
    app_.emplace(nullptr, nullptr, &launcher_, services);
    dispatcher_.emplace(*app_, build_command_table());
  }

  // Runs one command and parses its reply. A refused command marks the test as failed, with its
  // name and error text, but does not stop it: the caller gets a default Value instead.
  json::Value answer(const std::string& name, const std::string& args) {
    const auto reply = dispatcher_->run_now(name, args);
    EXPECT_TRUE(reply.ok) << name << ": " << reply.text;
    return reply.ok ? json::parse(reply.text) : json::Value();
  }

  // FixedClock is started here, and the tests move it by hand with advance(), so every expected
  // stamp can be written as kStart plus the steps taken so far.
  static constexpr std::uint64_t kStart = 1'234'567'890'123;
  quenbar::testing::TempFolder folder_{"quenbar-handle"};
  dispatch::FixedClock clock_{kStart};
  RecordingFileSystem files_;
  NoLauncher launcher_;
  // Must stay below the clock, file system and launcher. Members are destroyed in reverse order,
  // so the dispatcher goes first, then the handle, while everything they point to still exists.
  std::optional<dispatch::AppHandle> app_;
  std::optional<dispatch::Dispatcher> dispatcher_;
};

TEST_F(HandleServicesTest, EveryStampComesFromTheHandlesClock) {
  // Looks only at the first element of an answered list, which is enough here because the touched
  // record is expected at the front.
  const auto stamp = [](const json::Value& list, const char* member) {
    return list.as_array().at(0).find(member)->as_uint64();
  };
  const json::Value recent = answer("add_recent_file", R"({"path":"/m/a.wav"})");
  EXPECT_EQ(stamp(recent, "addedAtMs"), kStart);

  const json::Value created = answer("create_track_project", R"({"name":"Alpha"})");
  EXPECT_EQ(stamp(created, "createdAtMs"), kStart);
  EXPECT_EQ(stamp(created, "updatedAtMs"), kStart);
  const std::string project = created.as_array().at(0).find("id")->as_string();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // id must begin with "project-1234567890123-".
  EXPECT_EQ(project.rfind("project-" + std::to_string(kStart) + "-", 0), 0u) << project;

  // Moving the clock separates the two stamps: createdAtMs must stay at kStart while updatedAtMs
  // moves to kStart + 5.
  clock_.advance(5);
  const json::Value renamed =
      answer("rename_track_project", R"({"projectId":)" + quoted(project) + R"(,"name":"Beta"})");
  EXPECT_EQ(stamp(renamed, "createdAtMs"), kStart);
  EXPECT_EQ(stamp(renamed, "updatedAtMs"), kStart + 5);
  // The clock has not moved since the rename, so the expected stamp is still kStart + 5.
  const json::Value brief =
      answer("set_project_creative_brief",
             R"({"projectId":)" + quoted(project) + R"(,"creativeBrief":null})");
  EXPECT_EQ(stamp(brief, "updatedAtMs"), kStart + 5);

  // The steps add up: 5 + 7 gives the kStart + 12 expected of everything added from here on.
  clock_.advance(7);
  json::Value entry = json::write(storage::testing::sample_entry());
  // The sample carries its own id and time. They are removed so that the stamp in the answer can
  // come only from the command.
  std::erase_if(entry.as_object(), [](const auto& member) {
    return member.first == "id" || member.first == "createdAtMs";
  });
  json::Value args = json::Value::object();
  args.set("entry", entry);
  const json::Value history = answer("add_analysis_history_entry", json::write_compact(args));
  EXPECT_EQ(stamp(history, "createdAtMs"), kStart + 12);

  // The file really exists and holds the four bytes of "RIFF", which agrees with the fileSizeBytes
  // of 4 given below.
  const std::string file = quoted(folder_.write("a.wav", "RIFF").string());
  const std::string reference =
      R"({"path":)" + file +
      R"(,"fileName":"a.wav","title":"Night Drive","artist":"",)"
      R"("tags":[],"comment":"","file":{"path":)" +
      file +
      R"(,"fileName":"a.wav","extension":"wav","format":"wav","formatLabel":"WAV",)"
      R"("codec":"PCM","fileSizeBytes":4}})";
  const json::Value references = answer("add_reference_entry", R"({"entry":)" + reference + "}");
  EXPECT_EQ(stamp(references, "addedAtMs"), kStart + 12);
  EXPECT_EQ(stamp(references, "updatedAtMs"), kStart + 12);
}

TEST_F(HandleServicesTest, EveryFileOperationGoesThroughTheHandlesFileSystem) {
  const std::string file = folder_.write("take.wav", "RIFF").string();
  const std::string report = folder_.write("report.json", "{}").string();
  const std::string folder = folder_.path().string();
  const std::string store = (folder_ / "data" / "com.quenbar.desktop").string();
  // One command with the operations it must request. The list need not be complete: other
  // operations may come before, between or after them.
  struct Case {
    const char* command;
    std::string args;
    std::vector<std::string> operations;  // in order, those this command must ask for
  };
  // Paths must match what the command passes on, character for character. The export check, for
  // instance, looks first at the source and then at "take 2.wav" in the source's own folder.
  const std::vector<Case> cases = {
      {"check_project_paths", R"({"paths":[)" + quoted(file) + "]}", {"status " + file}},
      {"check_reference_paths", R"({"paths":[)" + quoted(file) + "]}", {"status " + file}},
      {"check_analysis_history_paths", R"({"paths":[)" + quoted(file) + "]}", {"status " + file}},
      {"reveal_in_finder", R"({"path":)" + quoted(file) + "}", {"status " + file}},
      {"check_export_name_destination",
       R"({"sourcePath":)" + quoted(file) + R"(,"fileName":"take 2.wav"})",
       {"symlink_status " + file, "symlink_status " + folder + "/take 2.wav"}},
      {"scan_audio_folder",
       R"({"path":)" + quoted(folder) + "}",
       {"status " + folder, "visit_directory " + folder, "symlink_status " + file}},
      {"read_analysis_json_report",
       R"({"path":)" + quoted(report) + "}",
       {"status " + report, "read_bounded " + report}},
      {"save_analysis_report",
       R"({"path":)" + quoted(folder + "/r.html") + R"(,"content":"<p>"})",
       {"status " + store, "replace_file " + folder + "/r.html"}},
      {"load_recent_files", "{}", {"lock_file " + store + "/quenbar.storage.lock"}},
  };
  // All cases share one dispatcher and one folder. Emptying the record after each command keeps
  // its operations from satisfying a later case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The answer does not matter here (a fake report is refused), only the path taken to it.
    dispatcher_->run_now(c.command, c.args);
    const std::vector<std::string> seen = files_.take();
    auto from = seen.begin();
    for (const std::string& operation : c.operations) {
      // The search resumes from the previous match, which is what enforces the order. Once an
      // operation is missing, the iterator stays at the end and the remaining ones are reported
      // too.
      from = std::find(from, seen.end(), operation);
      EXPECT_NE(from, seen.end()) << operation << " was not asked for";
    }
  }
}

// The sanitizer builds run the command suites in-process: that run must answer what the tool
// prints, events, errors and stored state included.
class InProcessRunTest : public InvokeTest {
 protected:
  InProcessRunTest() : InvokeTest("quenbar-in-process") {}
};

TEST_F(InProcessRunTest, AnswersAsTheInvocationToolDoes) {
  const auto bytes = quenbar::testing::wav16(1, 8000, quenbar::testing::test_signal16(4000, 1));
  const std::string wav = (root_ / "take.wav").string();
  // The view is given an explicit size because the audio bytes may contain zeros, at which a C
  // string would end.
  folder_->write("take.wav",
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Order matters: the load reads back what the create stored. The later entries cover an unknown
  // project id, a file that is never written, an unknown command name and an array where the other
  // commands receive an object.
  const std::vector<std::pair<std::string, std::string>> commands = {
      {"create_track_project", R"({"name":"Alpha"})"},
      {"load_track_projects", "{}"},
      {"rename_track_project", R"({"projectId":"none","name":"Beta"})"},
      {"analyze_audio_file", R"({"jobId":"j","path":)" + quoted(wav) + "}"},
      {"inspect_audio_file", R"({"path":)" + quoted((root_ / "gone.wav").string()) + "}"},
      {"no_such_command", "{}"},
      {"load_settings", "[]"},
  };
  // The tool runs the whole list before the in-process run begins, so each side builds up its own
  // state from the same empty start.
  std::vector<Answer> by_tool;
  for (const auto& [name, args] : commands) {
    by_tool.push_back(invoke_with(data_home_.string(), name, args));
  }
  // Without this the second run would begin with the first run's project still stored, and its
  // lists would differ.
  fs::remove_all(data_home_);
  // Ids and stamps depend on the time, so the clock goes back to its start too. Command i then
  // runs at kTestClockStartMs + i * kTestClockStepMs; the rename, at index 2, runs two steps in.
  now_ms_ = kTestClockStartMs;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i].first);
    EXPECT_EQ(run_in_process(commands[i].first, commands[i].second), by_tool[i]);
    now_ms_ += kTestClockStepMs;
  }
  // Index 3 is analyze_audio_file. Two answers that both lacked events would also be equal, so
  // this makes sure the comparison really covered some.
  EXPECT_NE(by_tool[3].text.find("event analysis-progress"), std::string::npos) << by_tool[3];
}

}  // namespace
}  // namespace quenbar::commands
