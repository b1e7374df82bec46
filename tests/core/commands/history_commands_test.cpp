// The history commands through the real command line tool, one process per command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// Calls to invoke() within a test share one data folder, and the stored file is what carries
// history from one process to the next.
class HistoryCommandsTest : public InvokeTest {
 protected:
  HistoryCommandsTest() : InvokeTest("quenbar-history") {}

  fs::path main_file() const { return data_home_ / "com.quenbar.desktop" / "quenbar.storage.json"; }

  // The stored history, written compactly as a command would answer it.
  std::string stored_history() const {
    // Parsing and rewriting removes differences in layout, so the result can be compared with an
    // answer as plain text. The file must already exist and hold an analysisHistory member, since
    // the result of find is dereferenced unchecked.
    const json::Value document = json::parse(slurp(main_file()));
    return json::write_compact(*document.find("analysisHistory"));
  }

  // Wraps the entry as {"entry": ...}, the argument shape that both the add and the import command
  // take.
  static std::string entry_arg(const json::Value& entry) {
    json::Value args = json::Value::object();
    args.set("entry", entry);
    return json::write_compact(args);
  }

  // Builds an entry as a client would send it for adding: without id and createdAtMs, which the
  // command supplies. The path is stored as given, blanks included, so tests can check the
  // trimming.
  static json::Value new_entry(const std::string& path) {
    json::Value entry = json::write(storage::testing::sample_entry());
    std::erase_if(entry.as_object(), [](const auto& member) {
      return member.first == "id" || member.first == "createdAtMs";
    });
    *entry.find("path") = json::Value(path);
    return entry;
  }

  // Keeps the order of the answer, so index 0 is the entry at the front of the list.
  static std::vector<std::string> ids(const std::string& answer) {
    std::vector<std::string> out;
    const json::Value list = json::parse(answer);
    for (const json::Value& entry : list.as_array()) {
      out.push_back(entry.find("id")->as_string());
    }
    return out;
  }
};

TEST_F(HistoryCommandsTest, JourneyKeepsTheStoreEqualToEveryAnswer) {
  // This file exists on disk while /gone.wav does not, which decides the two availability answers
  // near the end.
  const fs::path track = root_ / "a.wav";
  std::ofstream(track) << "RIFF";

  EXPECT_EQ(invoke("load_analysis_history"), ok("[]"));
  ASSERT_TRUE(invoke("add_analysis_history_entry", entry_arg(new_entry(track.string()))).ok);
  // The blanks around the path are deliberate: the stored entry must hold "/gone.wav" without
  // them.
  const Answer two = invoke("add_analysis_history_entry", entry_arg(new_entry(" /gone.wav ")));
  ASSERT_TRUE(two.ok) << two;
  const auto added = ids(two.text);
  ASSERT_EQ(added.size(), 2u);
  // The newest entry comes first, so added[0] is /gone.wav. Its id ends in "-1" although it is the
  // second entry, as does the later import, so that suffix does not count the stored entries.
  EXPECT_TRUE(added[0].starts_with("analysis-") && added[0].ends_with("-1")) << added[0];
  EXPECT_EQ(json::parse(two.text).as_array()[0].find("path")->as_string(), "/gone.wav");
  EXPECT_EQ(stored_history(), two.text);

  const Answer listed = invoke("load_analysis_history");
  EXPECT_EQ(listed, ok(two.text));

  const Answer deleted =
      invoke("delete_analysis_history_entry", R"({"entryId":")" + added[0] + R"("})");
  ASSERT_TRUE(deleted.ok) << deleted;
  EXPECT_EQ(ids(deleted.text), std::vector<std::string>{added[1]});
  EXPECT_EQ(stored_history(), deleted.text);
  // Deleting the same id again is an error that names the id, not a silent success.
  EXPECT_EQ(invoke("delete_analysis_history_entry", R"({"entryId":")" + added[0] + R"("})"),
            error("Analysis history entry was not found: " + added[0]));

  // An import keeps the time it brings, here 42, but receives a fresh id with the
  // "analysis-import-" prefix and goes to the front of the list.
  json::Value report_entry = json::write(storage::testing::sample_entry());
  *report_entry.find("createdAtMs") = json::Value(42);
  const Answer imported = invoke("import_analysis_history_entry", entry_arg(report_entry));
  ASSERT_TRUE(imported.ok) << imported;
  const json::Value first = json::parse(imported.text).as_array()[0];
  EXPECT_TRUE(first.find("id")->as_string().starts_with("analysis-import-"));
  EXPECT_TRUE(first.find("id")->as_string().ends_with("-1"));
  EXPECT_EQ(first.find("createdAtMs")->as_uint64(), 42u);
  EXPECT_EQ(stored_history(), imported.text);

  // Four paths go in and two come out: the padded track path equals the first once trimmed and is
  // merged with it, and the empty one is dropped. The order of first appearance is kept.
  const std::string paths =
      R"({"paths":[")" + track.string() + R"(","/gone.wav"," )" + track.string() + R"( ",""]})";
  EXPECT_EQ(invoke("check_analysis_history_paths", paths),
            ok(R"([{"path":")" + track.string() +
               R"(","available":true},)"
               R"({"path":"/gone.wav","available":false}])"));

  // Clearing leaves an empty array in the document rather than removing the member, which
  // stored_history() relies on.
  EXPECT_EQ(invoke("clear_analysis_history"), ok("[]"));
  EXPECT_EQ(stored_history(), "[]");
}

TEST_F(HistoryCommandsTest, RefusedImportOrArgumentLeavesTheStoreByteForByte) {
  ASSERT_TRUE(invoke("add_analysis_history_entry", entry_arg(new_entry("/a.wav"))).ok);
  // Taken after one successful add, so the comparison at the end has real content to protect.
  const std::string before = slurp(main_file());

  json::Value out_of_bounds = json::write(storage::testing::sample_entry());
  *out_of_bounds.find("score") = json::Value(10.01);
  EXPECT_EQ(invoke("import_analysis_history_entry", entry_arg(out_of_bounds)),
            error("Imported analysis history entry is invalid."));

  // A key given twice inside the entry is refused by the reading, not collapsed.
  const std::string sample = json::write_compact(json::write(storage::testing::sample_entry()));
  // substr(1) drops the sample's opening brace, so its members follow the new "score":1 and the
  // object holds score twice. The last brace closes the outer argument object.
  const Answer doubled =
      invoke("import_analysis_history_entry", R"({"entry":{"score":1,)" + sample.substr(1) + "}");
  EXPECT_FALSE(doubled.ok);
  EXPECT_NE(doubled.text.find("duplicate field `score`"), std::string::npos) << doubled;
  EXPECT_NE(doubled.text.find("entry"), std::string::npos) << doubled;

  const Answer blank = invoke("add_analysis_history_entry", entry_arg(new_entry(" \t")));
  EXPECT_EQ(blank, error("Path is empty."));
  // Compared inside EXPECT_TRUE so that a failure does not print two whole store files.
  EXPECT_TRUE(slurp(main_file()) == before);
}

TEST_F(HistoryCommandsTest, PathCheckBoundsAndFileKinds) {
  // A hundred paths of one blank each, with the array left open so both calls can finish it. Blank
  // paths are dropped from the answer yet count towards the limit: 100 give an empty list, and
  // adding "/a" makes 101 and is refused.
  std::string hundred = R"({"paths":[)";
  for (int i = 0; i < 100; ++i) {
    hundred += (i == 0 ? "\"" : ",\"") + std::string(" ") + "\"";
  }
  EXPECT_EQ(invoke("check_analysis_history_paths", hundred + "]}"), ok("[]"));
  EXPECT_EQ(invoke("check_analysis_history_paths", hundred + R"(,"/a"]})"),
            error("Too many history paths to check. Maximum: 100."));
  EXPECT_EQ(invoke("check_analysis_history_paths", R"({"paths":[]})"), ok("[]"));
  // An argument given twice counts with its later value.
  EXPECT_EQ(invoke("check_analysis_history_paths", R"({"paths":["/a"],"paths":[]})"), ok("[]"));

  const fs::path file = root_ / "file.wav";
  std::ofstream(file) << "x";
  // Links are followed: one that leads to a file is available, one that leads nowhere is not. A
  // folder is not available either, because only files count.
  fs::create_symlink(file, root_ / "link.wav");
  fs::create_symlink(root_ / "none.wav", root_ / "dangling.wav");
  // With mode 0 nobody but root can look inside, so inner.wav exists but cannot be reached.
  const fs::path closed = root_ / "closed";
  fs::create_directories(closed);
  std::ofstream(closed / "inner.wav") << "x";
  ::chmod(closed.c_str(), 0);
  // Root passes the permission check, so the expected answer for inner.wav depends on who runs the
  // test.
  const bool root_user = ::geteuid() == 0;

  const std::vector<std::pair<fs::path, bool>> cases = {
      {root_ / "link.wav", true},
      {root_ / "dangling.wav", false},
      {root_, false},
      {closed / "inner.wav", root_user},
  };
  // Arguments and expected answer grow in the same loop, which keeps their order and number in
  // step.
  std::string args = R"({"paths":[)";
  std::string expected = "[";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    args += (i == 0 ? "\"" : ",\"") + cases[i].first.string() + "\"";
    expected += std::string(i == 0 ? "" : ",") + R"({"path":")" + cases[i].first.string() +
                R"(","available":)" + (cases[i].second ? "true" : "false") + "}";
  }
  // Keep this an EXPECT: a failing ASSERT would return before the permissions are restored, and
  // the folder could then not be emptied.
  EXPECT_EQ(invoke("check_analysis_history_paths", args + "]}"), ok(expected + "]"));
  ::chmod(closed.c_str(), 0700);
}

}  // namespace
}  // namespace quenbar::commands
