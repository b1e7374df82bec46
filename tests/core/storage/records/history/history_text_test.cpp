// The stored text after an entry is put first, made from the previous text.
#include "core/storage/records/history/history_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

// Checks that putting a history entry first by working on the previous stored text gives exactly
// what serialising the changed document gives. Numbered sample entries fill a document, which is
// written once before the change and once after it, and the second text is the reference. The
// function needs the count of entries the text holds and whether the last one must go, and it
// returns nothing when the text does not fit. The last test goes through JsonStorage, where adding
// and importing must leave the same text in the main file.
AnalysisHistoryEntry entry_number(int n) {
  AnalysisHistoryEntry entry = testing::sample_entry();
  entry.id = "analysis-" + std::to_string(n);
  entry.path = "/music/Track " + std::to_string(n) + ".wav";
  return entry;
}

// A document with `listed` history entries and, around the history, members that hold objects
// at the same depth as history entries.
AppStorageData document(std::size_t listed) {
  AppStorageData data;
  data.recent_files.push_back({"/music/Recent.wav", 5});
  for (std::size_t i = 0; i < listed; ++i) {
    data.analysis_history.push_back(entry_number(static_cast<int>(i)));
  }
  TrackProject project;
  project.id = "project-1";
  project.name = "Song";
  TrackProjectVersion version;
  version.id = "version-1";
  // A complete entry also sits inside a project version, so finding something that looks like an
  // entry is not enough to find the history.
  version.history_entry = entry_number(99);
  project.versions.push_back(version);
  data.track_projects.push_back(project);
  return data;
}

TEST(HistoryText, GivesTheTextOfTheWholeDocumentWithTheEntryFirst) {
  // Covers an empty list, a single entry, several entries, and a full list from which the last
  // entry must go.
  for (const std::size_t listed :
       {std::size_t{0}, std::size_t{1}, std::size_t{3}, kAnalysisHistoryLimit}) {
    SCOPED_TRACE(listed);
    AppStorageData data = document(listed);
    // Written before the insertion below, since the function under test starts from the old text.
    const std::string previous = serialize_storage_data(data);
    const AnalysisHistoryEntry added = entry_number(1000);
    data.analysis_history.insert(data.analysis_history.begin(), added);
    // Taken before the resize, after which the size can no longer exceed the limit. It is true
    // just for the list that was already full.
    const bool drop_last = data.analysis_history.size() > kAnalysisHistoryLimit;
    // The minimum keeps resize from filling a shorter list with empty entries.
    data.analysis_history.resize(std::min(data.analysis_history.size(), kAnalysisHistoryLimit));

    // Starts as false so that the check below shows the call has set it.
    bool exact = false;
    const auto text = text_with_history_entry_first(previous, listed, added, drop_last, exact);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->joined(), serialize_storage_data(data));
    EXPECT_TRUE(exact);
  }
}

TEST(HistoryText, RefusesTextNotLaidOutAsTheWriterDoes) {
  const AppStorageData data = document(3);
  const std::string pretty = serialize_storage_data(data);
  const AnalysisHistoryEntry added = entry_number(1000);
  bool exact = false;
  // Another count of entries than the text holds, compact text, and no history member.
  EXPECT_FALSE(text_with_history_entry_first(pretty, 2, added, false, exact));
  EXPECT_FALSE(text_with_history_entry_first(pretty, 0, added, false, exact));
  // The count of 3 is right here, so the layout alone is the reason for the refusal.
  EXPECT_FALSE(text_with_history_entry_first(json::write_compact(json::write(data)), 3, added,
                                             false, exact));
  EXPECT_FALSE(text_with_history_entry_first("{}", 0, added, false, exact));
}

TEST(HistoryText, EntriesAddedToAStoreLeaveTheTextOfTheWholeDocument) {
  testing::TempDir dir;
  const JsonStorage storage(dir.path(), real_file_system());
  // One entry short of the limit: the first addition fills the list, and the later ones push out
  // the oldest entry.
  AppStorageData full = document(kAnalysisHistoryLimit - 1);
  storage.save(full);
  for (int i = 0; i < 3; ++i) {
    const NewAnalysisHistoryEntry entry =
        testing::new_entry("/music/New " + std::to_string(i) + ".wav");
    const auto history = storage.add_analysis_history_entry(entry, 5000 + i);
    ASSERT_EQ(history.size(), kAnalysisHistoryLimit);
    EXPECT_EQ(history.front().path, entry.path);
    EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(storage.load()));
  }
  const AnalysisHistoryEntry imported = entry_number(2000);
  storage.import_analysis_history_entry(imported, 6000);
  const AppStorageData stored = parse_storage_data(*testing::read_file(storage.main_path()));
  // The imported entry gets a new id containing the given time instead of keeping "analysis-2000".
  EXPECT_EQ(stored.analysis_history.front().id, "analysis-import-6000-100");
  // With a limit of 100 the list starts with ids 0 to 98. The first addition drops nothing, the
  // next two drop 98 and 97, and the import drops 96, which leaves 95 at the end.
  EXPECT_EQ(stored.analysis_history.back().id, "analysis-95");
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(stored));
}

}  // namespace
}  // namespace quenbar::storage
