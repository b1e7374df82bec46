// The recent-file and session commands through the real command line tool, one process per
// command, so that what is stored survives from run to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/value.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// Follows the recent-file list and the current session from one run of the tool to the next, so
// whatever a later command answers must have come from the store. The list and the session are
// separate: opening a file changes the session and leaves the list alone. Refusals are checked by
// their exact texts and by the stored file, which must stay as it was or not exist at all.
class RecentCommandsTest : public InvokeTest {
 protected:
  RecentCommandsTest() : InvokeTest("quenbar-recent") {}

  // Loads the list in a run of its own, so the order returned is the stored order.
  std::vector<std::string> recent_paths() const {
    const Answer answer = invoke("load_recent_files");
    const json::Value list = json::parse(answer.text);
    std::vector<std::string> paths;
    for (const json::Value& file : list.as_array()) {
      paths.push_back(file.find("path")->as_string());
    }
    return paths;
  }

  // Nothing is escaped here, so a caller can pass JSON escapes in the path, and a bare quote or
  // backslash would break the arguments.
  static std::string path_args(const std::string& path) { return R"({"path":")" + path + R"("})"; }

  fs::path main_file() const {
    return root_ / "data" / "com.quenbar.desktop" / "quenbar.storage.json";
  }
};

TEST_F(RecentCommandsTest, RecentListPersistsNewestFirstWithoutDuplicates) {
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));
  ASSERT_TRUE(invoke("add_recent_file", path_args("/music/a.wav")).ok);
  // The doubled backslash leaves the two characters \t in the JSON, which the tool reads as a tab.
  // Spaces and tab are trimmed, and "/music/b.wav" is stored.
  ASSERT_TRUE(invoke("add_recent_file", path_args("  /music/b.wav\\t")).ok);
  // Adding a listed path again moves it to the front instead of listing it twice.
  const Answer again = invoke("add_recent_file", path_args("/music/a.wav"));
  ASSERT_TRUE(again.ok) << again;
  const json::Value list = json::parse(again.text);
  ASSERT_EQ(list.as_array().size(), 2u);
  EXPECT_EQ(list.as_array()[0].find("path")->as_string(), "/music/a.wav");
  // Equality is allowed because two runs can fall within the same millisecond.
  EXPECT_GE(list.as_array()[0].find("addedAtMs")->as_uint64(),
            list.as_array()[1].find("addedAtMs")->as_uint64());
  // The bound rules out a zero and a time counted in seconds, which would be about a thousand
  // times smaller.
  EXPECT_GT(list.as_array()[0].find("addedAtMs")->as_uint64(), 1600000000000u);
  EXPECT_EQ(recent_paths(), (std::vector<std::string>{"/music/a.wav", "/music/b.wav"}));

  EXPECT_EQ(invoke("clear_recent_files"), ok("[]"));
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));
}

// The paths run from /t/0 to /t/20. Twenty are kept, so /t/0 drops out and /t/1 becomes the last.
TEST_F(RecentCommandsTest, TwentyFirstPathDropsTheOldest) {
  for (int i = 0; i < 21; ++i) {
    ASSERT_TRUE(invoke("add_recent_file", path_args("/t/" + std::to_string(i))).ok);
  }
  const auto paths = recent_paths();
  ASSERT_EQ(paths.size(), 20u);
  EXPECT_EQ(paths.front(), "/t/20");
  EXPECT_EQ(paths.back(), "/t/1");
}

TEST_F(RecentCommandsTest, SessionFollowsOpenedFilesAcrossRuns) {
  const fs::path track = root_ / "track.wav";
  // Opening requires an existing file, but these four bytes are enough: the content is not
  // examined as audio.
  std::ofstream(track) << "RIFF";
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":null})"));
  std::string padded = " ";
  padded += track.string();
  EXPECT_EQ(invoke("open_recent_file", path_args(padded)),
            ok(R"({"activePath":")" + track.string() + R"("})"));
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":")" + track.string() + R"("})"));
  // Opening does not list the file.
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));

  const std::string stored = slurp(main_file());
  // A missing file and a folder are refused with the same text.
  for (const fs::path& unusable : {root_ / "missing.wav", root_}) {
    EXPECT_EQ(invoke("open_recent_file", path_args(unusable.string())),
              error("Recent file is unavailable or was moved: " + unusable.string()));
  }
  // A refused open must leave the session as it was, down to the bytes of the store.
  EXPECT_EQ(slurp(main_file()), stored);

  EXPECT_EQ(invoke("clear_current_session"), ok(R"({"activePath":null})"));
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":null})"));
}

TEST_F(RecentCommandsTest, BadPathsAreRefusedWithoutStoring) {
  EXPECT_EQ(invoke("add_recent_file", path_args(" ")), error("Path is empty."));
  EXPECT_EQ(invoke("open_recent_file", path_args("")), error("Path is empty."));
  // A value of the wrong type and a missing key are told apart, each with its own text.
  EXPECT_EQ(invoke("add_recent_file", R"({"path":5})"),
            error("invalid args `path` for command `add_recent_file`: invalid type: integer "
                  "`5`, expected a string"));
  EXPECT_EQ(invoke("open_recent_file", "{}"),
            error("command open_recent_file missing required key path"));
  // The refusals come before the store is opened for writing, so not even its folder appears.
  EXPECT_FALSE(fs::exists(root_ / "data" / "com.quenbar.desktop"));
}

}  // namespace
}  // namespace quenbar::commands
