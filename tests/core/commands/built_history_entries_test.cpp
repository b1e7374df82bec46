// The history entries that the interface builds from real measurements (kept as files by its
// tests beside the entry builder) must pass the core's import check and be stored by both
// history commands unchanged in substance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/value.hpp"
#include "core/json/writer.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// Four steps up lead from this file through commands, core and tests to the root of the source
// tree. Moving the file to another depth changes that number, and the source tree must be present
// when the test runs.
fs::path built_entries_folder() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "ui" / "src" /
         "features" / "history" / "fixtures";
}

// Directory iteration has no fixed order, so the paths are sorted to make each run process the
// entries in the same sequence. A missing folder throws here instead of giving an empty list.
std::vector<fs::path> built_entry_files() {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(built_entries_folder())) {
    const std::string name = item.path().filename().string();
    if (name.starts_with("entry-") && name.ends_with(".json")) {
      files.push_back(item.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class BuiltHistoryEntriesTest : public InvokeTest {
 protected:
  BuiltHistoryEntriesTest() : InvokeTest("quenbar-built-entries") {}
};

TEST_F(BuiltHistoryEntriesTest, EveryEntryTheInterfaceBuildsIsImportedAndAdded) {
  const std::vector<fs::path> files = built_entry_files();
  // Without this lower bound an empty folder would let the loop below pass without checking
  // anything.
  ASSERT_GE(files.size(), 5u) << built_entries_folder();
  // The history is not cleared between files, so each one adds two entries: after the third file
  // the list must hold 6.
  std::size_t stored = 0;
  for (const fs::path& file : files) {
    const std::string args = slurp(file);
    const json::Value sent = json::parse(args);
    // This refers into the parsed value, which has to stay alive for the rest of the loop body.
    const json::Value& entry = *sent.find("entry");

    const Answer imported = invoke("import_analysis_history_entry", args);
    ASSERT_TRUE(imported.ok) << file.filename() << ": " << imported;
    const Answer added = invoke("add_analysis_history_entry", args);
    ASSERT_TRUE(added.ok) << file.filename() << ": " << added;
    stored += 2;

    const json::Value list = json::parse(added.text);
    ASSERT_EQ(list.as_array().size(), stored);
    // The list starts with the latest entry. The added one was sent second and stands at index 0,
    // the imported one at index 1.
    const json::Value& newest = list.as_array()[0];
    const json::Value& import = list.as_array()[1];
    for (const char* key : {"path", "fileName", "format", "targetId", "status", "appVersion",
                            "scoringVersion", "primaryRecommendationKey"}) {
      EXPECT_EQ(json::write_compact(*newest.find(key)), json::write_compact(*entry.find(key)))
          << file.filename() << " " << key;
      EXPECT_EQ(json::write_compact(*import.find(key)), json::write_compact(*entry.find(key)))
          << file.filename() << " " << key;
    }
    // The creation time is compared only for the import, which must keep the time it was sent.
    EXPECT_EQ(import.find("createdAtMs")->as_uint64(), entry.find("createdAtMs")->as_uint64());
    EXPECT_EQ(newest.find("triggeredRules")->as_array().size(),
              entry.find("triggeredRules")->as_array().size());
    EXPECT_EQ(newest.find("exportCheck")->find("findings")->as_array().size(), 8u);
  }
}

}  // namespace
}  // namespace quenbar::commands
