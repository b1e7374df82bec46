// The analysis history as the storage methods change it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;

// Checks how adding, importing, deleting and clearing entries change the stored analysis history,
// using a JsonStorage over a fresh temporary directory in each test. The changing calls answer the
// resulting list, newest first, and this helper cuts such a list down to its ids in order, so that
// one comparison covers both membership and position. Ids depend on the list length at the time of
// the call, so the order of the calls in a test decides the expected strings. Where a failure or
// an untouched store has to be shown, a FaultyFileSystem takes the place of the real file system.
std::vector<std::string> ids(const std::vector<AnalysisHistoryEntry>& history) {
  std::vector<std::string> out;
  for (const AnalysisHistoryEntry& entry : history) {
    out.push_back(entry.id);
  }
  return out;
}

using testing::error_of;
using testing::new_entry;

TEST(HistoryStorageTest, AddedEntriesGetIdsFromTimeAndCountNewestFirstAndAtMostHundred) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // The id is built from the given time and the number of entries already stored: time 5000 with
  // an empty list gives analysis-5000-0.
  auto history = storage.add_analysis_history_entry(new_entry(), 5000);
  ASSERT_EQ(ids(history), std::vector<std::string>{"analysis-5000-0"});
  EXPECT_EQ(history[0].created_at_ms, 5000u);
  // Six more entries at times 5001 to 5006 bring the list to seven, so the next id ends in 7.
  for (std::uint64_t i = 1; i < 7; ++i) {
    storage.add_analysis_history_entry(new_entry(), 5000 + i);
  }
  // Time 9 is earlier than every stored time, yet the entry comes first: the order follows
  // insertion, not the timestamps.
  EXPECT_EQ(storage.add_analysis_history_entry(new_entry(), 9).front().id, "analysis-9-7");

  // Eight entries are stored by now; these 92 fill the list to exactly 100.
  for (std::uint64_t i = 8; i < 100; ++i) {
    storage.add_analysis_history_entry(new_entry(), 10000 + i);
  }
  // Reaching 100 drops nothing, so the very first entry is still last.
  const std::string oldest = storage.load_analysis_history().back().id;
  EXPECT_EQ(oldest, "analysis-5000-0");
  // The 101st entry pushes out one old one. Its suffix is the length before the add, 100, and the
  // list is back at 100 afterwards.
  history = storage.add_analysis_history_entry(new_entry(), 20000);
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front().id, "analysis-20000-100");
  EXPECT_EQ(history.back().id, "analysis-5001-1");  // the former last one is gone

  // An import into the full list does the same, whatever its own time says.
  AnalysisHistoryEntry imported = testing::sample_entry();
  // Time 1 is older than anything stored. The import still goes to the front and keeps this time,
  // while its id takes the 30000 passed to the call.
  imported.created_at_ms = 1;
  history = storage.import_analysis_history_entry(imported, 30000);
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front().id, "analysis-import-30000-100");
  EXPECT_EQ(history.front().created_at_ms, 1u);
  EXPECT_EQ(history[1].id, "analysis-20000-100");
  // The answered list must equal what a new load reads back, so the trimming to 100 was saved as
  // well.
  EXPECT_EQ(storage.load_analysis_history(), history);
}

TEST(HistoryStorageTest, PathsAreTrimmedAddKeepsTheFileInfoPathImportReplacesIt) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  NewAnalysisHistoryEntry added = new_entry("  /music/a b.wav\t");
  // Both paths get the same surrounding blanks, so the checks below can tell which of them an add
  // trims.
  added.file_info.path = "  /music/a b.wav\t";
  const auto after_add = storage.add_analysis_history_entry(added, 1);
  EXPECT_EQ(after_add[0].path, "/music/a b.wav");
  EXPECT_EQ(after_add[0].file_info->path, "  /music/a b.wav\t");
  // Everything else is stored as sent, without validation.
  EXPECT_EQ(after_add[0].analysis, added.analysis);
  EXPECT_EQ(after_add[0].export_check, added.export_check);

  AnalysisHistoryEntry imported = testing::sample_entry();
  // U+3000 is the ideographic space, three bytes in UTF-8, so trimming has to know Unicode white
  // space and not only the ASCII kind.
  imported.path = "\u3000/music/a b.wav ";
  // A wholly different path shows that an import overwrites this member with the trimmed entry
  // path instead of trimming what was there.
  imported.file_info->path = "/elsewhere.wav";
  imported.app_version = "0.9";
  const auto after_import = storage.import_analysis_history_entry(imported, 2);
  EXPECT_EQ(after_import[0].path, "/music/a b.wav");
  EXPECT_EQ(after_import[0].file_info->path, "/music/a b.wav");
  EXPECT_EQ(after_import[0].app_version, "0.9");
  EXPECT_EQ(after_import[0].created_at_ms, imported.created_at_ms);

  // With no file info to correct, an import must not make one up just to hold the path.
  imported.file_info.reset();
  EXPECT_FALSE(storage.import_analysis_history_entry(imported, 3)[0].file_info.has_value());
}

TEST(HistoryStorageTest, BlankPathLeavesTheStoreUnread) {
  testing::TempDir temp;
  // Any status call on the store would fail and be counted, which turns the counter into a
  // detector for access to the store.
  testing::FaultyFileSystem watched(testing::FaultyFileSystem::Op::Status, "store");
  const JsonStorage storage(temp.path() / "store", watched);
  AnalysisHistoryEntry imported = testing::sample_entry();
  imported.path = " \n ";
  EXPECT_EQ(error_of([&] { storage.add_analysis_history_entry(new_entry(" \t "), 1); }),
            "Path is empty.");
  EXPECT_EQ(error_of([&] { storage.import_analysis_history_entry(imported, 1); }),
            "Path is empty.");
  // Zero failures means the store was never looked at: the path is refused before any stored file
  // is examined.
  EXPECT_EQ(watched.failures(), 0);
  EXPECT_FALSE(fs::exists(temp.path() / "store"));
}

// A check added to a store this process wrote is saved from parts of the previous text; a
// failure on the way is reported and leaves the file as it was.
TEST(HistoryStorageTest, AFailedSaveOfAnAddedEntryLeavesTheStoreAsItWas) {
  using Op = testing::FaultyFileSystem::Op;
  const struct {
    const char* name;
    Op op;
    // Number of matching calls that succeed before the failure. With 1, the first write of the new
    // main text goes through and the second fails, which leaves a partly written temporary file to
    // clean up.
    int skip;
  } failures[] = {
      {"a later part of the new text cannot be written", Op::Write, 1},
      {"the new text cannot be synced", Op::Sync, 0},
      {"the new file cannot be renamed into place", Op::Rename, 0},
  };
  const std::string io_error =
      StorageError::io(std::error_code(EIO, std::system_category())).what();
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    testing::TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    // Two successful adds give both a main file with two entries and a backup with one, so a
    // change to either file shows.
    storage.add_analysis_history_entry(new_entry("/music/One.wav"), 1);
    storage.add_analysis_history_entry(new_entry("/music/Two.wav"), 2);
    const auto before = testing::read_file(storage.main_path());

    // The temporary file's name contains the main file's name, so this fault hits the new main
    // text but not the backup, which has a different name.
    testing::FaultyFileSystem faulty(failure.op, kMainFileName, EIO, failure.skip);
    const JsonStorage failing(temp.path(), faulty);
    EXPECT_EQ(
        error_of([&] { failing.add_analysis_history_entry(new_entry("/music/Three.wav"), 3); }),
        io_error);
    // Exactly one failure: the save gives up at once and does not retry.
    EXPECT_EQ(faulty.failures(), 1);
    EXPECT_EQ(testing::read_file(storage.main_path()), before);
    // The backup held one entry before the failed add. It now equals the two-entry main file,
    // because the backup is replaced before the new main text is finished.
    EXPECT_EQ(testing::read_file(storage.backup_path()), before);
    EXPECT_TRUE(testing::temporary_files(temp.path()).empty());

    // The suffix is 2, not 3: the failed add left no entry behind to be counted.
    EXPECT_EQ(ids(storage.add_analysis_history_entry(new_entry("/music/Three.wav"), 4)),
              (std::vector<std::string>{"analysis-4-2", "analysis-2-1", "analysis-1-0"}));
    // However the text was put together, it must match a full serialization of the loaded document
    // byte for byte.
    EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(storage.load()));
  }
}

TEST(HistoryStorageTest, DeleteRemovesEveryExactMatchAndRefusesNoMatch) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  storage.add_analysis_history_entry(new_entry(), 7);  // analysis-7-0
  storage.add_analysis_history_entry(new_entry(), 8);  // analysis-8-1
  // The time repeats that of the first entry, but the list length differs, so the ids stay
  // distinct.
  storage.add_analysis_history_entry(new_entry(), 7);  // analysis-7-2
  AnalysisHistoryEntry twin = testing::sample_entry();
  // Two entries sharing an id: both go.
  storage.import_analysis_history_entry(twin, 8);  // analysis-import-8-3
  storage.import_analysis_history_entry(twin, 8);  // analysis-import-8-4
  const auto before = testing::read_file(storage.main_path());

  // The trailing space makes this a different id. Unlike paths, ids are compared untrimmed, and
  // the message repeats the id as given.
  EXPECT_EQ(error_of([&] { storage.delete_analysis_history_entry("analysis-8-1 "); }),
            "Analysis history entry was not found: analysis-8-1 ");
  EXPECT_EQ(error_of([&] { storage.delete_analysis_history_entry("missing"); }),
            "Analysis history entry was not found: missing");
  // A refused delete leaves the bytes as they were.
  EXPECT_EQ(testing::read_file(storage.main_path()), before);

  EXPECT_EQ(ids(storage.delete_analysis_history_entry("analysis-8-1")),
            (std::vector<std::string>{"analysis-import-8-4", "analysis-import-8-3", "analysis-7-2",
                                      "analysis-7-0"}));
  // Re-stamp both imports with one id, then delete them together.
  AppStorageData data = storage.load();
  // The imports were added last, so they sit at positions 0 and 1. Their generated ids differ, so
  // a shared id has to be set by editing the document.
  data.analysis_history[0].id = "same";
  data.analysis_history[1].id = "same";
  storage.save(data);
  EXPECT_EQ(ids(storage.delete_analysis_history_entry("same")),
            (std::vector<std::string>{"analysis-7-2", "analysis-7-0"}));
}

TEST(HistoryStorageTest, ClearingAnEmptyHistoryStillWrites) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  EXPECT_TRUE(storage.load_analysis_history().empty());
  // Loading alone creates no file, so the file found after the clear must come from the clear.
  EXPECT_FALSE(fs::exists(storage.main_path()));
  EXPECT_TRUE(storage.clear_analysis_history().empty());
  EXPECT_TRUE(fs::exists(storage.main_path()));

  storage.add_analysis_history_entry(new_entry(), 1);
  EXPECT_TRUE(storage.clear_analysis_history().empty());
  // Reads the store again, since the answer of the clear alone would not show that the empty list
  // was saved.
  EXPECT_TRUE(storage.load().analysis_history.empty());
}

}  // namespace
}  // namespace quenbar::storage
