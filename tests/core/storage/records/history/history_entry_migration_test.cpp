// The upgrade of history entries written by older schemas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_entry_migration.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

// Follows old history entries through their upgrade, first by calling the migration on single
// entries, then by loading a whole document of schema 9. Loading keeps the old text as the backup,
// fills in what the entries lack, in the history list and inside project versions alike, and
// writes the upgraded document to the main file. The last test loads a document with an unreadable
// entry, which must fail without touching the file.
TEST(HistoryEntryMigrationTest, MissingFileInfoIsBuiltFromTheEntryAndItsAnalysis) {
  AnalysisHistoryEntry entry = testing::sample_entry();
  entry.file_info.reset();
  migrate_history_entry(entry);
  ASSERT_TRUE(entry.file_info.has_value());
  // Path, name and format come from the entry; length, rate, channels and frames come from the
  // analysis, where 30 s at 48000 make 1440000 frames. Codec and label are the format in upper
  // case. The file size is set to 0 and the bit depth stays null.
  EXPECT_EQ(json::write_compact(json::write(*entry.file_info)),
            R"({"path":"/music/Track.wav","fileName":"Track.wav","extension":"wav","format":"wav",)"
            R"("formatLabel":"WAV","codec":"WAV","fileSizeBytes":0,"durationSeconds":30.0,)"
            R"("sampleRate":48000,"channels":2,"bitDepth":null,"sampleFrames":1440000})");
  // A present file info is left exactly as it was.
  AnalysisHistoryEntry kept = testing::sample_entry();
  // The blanks would disappear if the path were trimmed or taken from the entry again.
  kept.file_info->path = " /kept ";
  migrate_history_entry(kept);
  EXPECT_EQ(kept, [] {
    AnalysisHistoryEntry e = testing::sample_entry();
    e.file_info->path = " /kept ";
    return e;
  }());
}

TEST(HistoryEntryMigrationTest, OnlyBlankVersionsTakeTheLegacyValues) {
  struct Case {
    std::string app_in, scoring_in, app_out, scoring_out;
  };
  // The two versions are judged separately. The ideographic space counts as blank, while a version
  // with text in it keeps even the blanks round it.
  const std::vector<Case> cases = {
      {"   ", "", "unknown", "legacy-1"},
      {" 1.0.0 ", "\t", " 1.0.0 ", "legacy-1"},
      {"\u3000", "technical-score-1", "unknown", "technical-score-1"},
  };
  for (const Case& c : cases) {
    AnalysisHistoryEntry entry = testing::sample_entry();
    entry.app_version = c.app_in;
    entry.scoring_version = c.scoring_in;
    migrate_history_entry(entry);
    EXPECT_EQ(entry.app_version, c.app_out) << c.app_in;
    EXPECT_EQ(entry.scoring_version, c.scoring_out) << c.scoring_in;
  }
}

// A document of schema 9: one entry from before the version members and the file info, and a
// project version holding an entry with blank versions and keys in another order.
std::string schema9_document() {
  // The numbers fit together: 2.5 s at 44100 make the 110250 frames that the load test looks for
  // in the new file info.
  audio::metrics::AudioAnalysisResult analysis = testing::sample_analysis();
  analysis.duration_seconds = 2.5;
  analysis.sample_rate = 44100;
  analysis.channels = 1;
  analysis.sample_frames = 110250;
  const std::string measured = json::write_compact(audio::metrics::to_json(analysis));
  // The same analysis is pasted into both entries. legacyNote and kept are keys the records do not
  // know, put in to see them dropped.
  return R"({"schemaVersion": 9, "settings": {}, "recentFiles": [], "currentSession": {},
  "analysisHistory": [
    {"id": "analysis-10-0", "path": "/m/old.mp3", "fileName": "old.mp3", "format": "mp3",
     "targetId": "spotify", "score": 6.5, "status": "improve", "createdAtMs": 10,
     "analysis": )" +
         measured + R"(, "legacyNote": "dropped"}
  ],
  "trackProjects": [{"id": "project-1", "name": "P", "createdAtMs": 1, "updatedAtMs": 2,
   "versions": [{"id": "version-1", "label": "v", "notes": "", "addedAtMs": 2, "historyEntry":
    {"scoringVersion": "", "appVersion": " ", "analysis": )" +
         measured + R"(, "createdAtMs": 11, "status": "excellent", "score": 9,
     "targetId": "club", "format": "wav", "fileName": "v.wav", "path": "/m/v.wav",
     "id": "analysis-11-0", "fileInfo": null}}], "kept": {"b": 1, "a": 2}}]
})";
}

TEST(HistoryEntryMigrationTest, SchemaNineDocumentIsUpgradedOnLoad) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  const std::string old = schema9_document();
  testing::write_file(storage.main_path(), old);

  // Loading also rewrites the main file and makes the backup, so the checks on both files depend
  // on this call.
  const AppStorageData loaded = storage.load();
  EXPECT_EQ(loaded.schema_version, 10u);
  EXPECT_EQ(testing::read_file(storage.backup_path()), old);
  ASSERT_EQ(loaded.analysis_history.size(), 1u);
  const AnalysisHistoryEntry& entry = loaded.analysis_history[0];
  EXPECT_EQ(entry.app_version, "unknown");
  EXPECT_EQ(entry.scoring_version, "legacy-1");
  // The old entry has no such key; it reads as an empty list, and the absent export check as none.
  EXPECT_TRUE(entry.triggered_rules.empty());
  EXPECT_FALSE(entry.export_check.has_value());
  ASSERT_TRUE(entry.file_info.has_value());
  EXPECT_EQ(entry.file_info->format_label, "MP3");
  EXPECT_EQ(entry.file_info->sample_frames, 110250u);
  EXPECT_EQ(entry.file_info->duration_seconds, 2.5);

  // The version's entry is migrated too and written in declared order; a key the project
  // record does not know is dropped.
  const std::string saved = testing::read_file(storage.main_path()).value_or("");
  // Copied, because the parsed document is a temporary that ends with this statement;
  // version_entry below refers into the copy.
  const json::Value project = json::parse(saved).find("trackProjects")->as_array()[0];
  const json::Value& version_entry = *project.find("versions")->as_array()[0].find("historyEntry");
  const auto migrated = json::read<AnalysisHistoryEntry>(version_entry);
  EXPECT_EQ(migrated.app_version, "unknown");
  EXPECT_EQ(migrated.scoring_version, "legacy-1");
  // The old entry had a null file info, which counts as missing and is built from the format wav.
  EXPECT_EQ(migrated.file_info->codec, "WAV");
  // In the old text this entry began with scoringVersion and had its id near the end.
  EXPECT_EQ(version_entry.as_object().front().first, "id");
  EXPECT_EQ(project.find("kept"), nullptr);
  EXPECT_EQ(saved.find("legacyNote"), std::string::npos);

  // A current document is never migrated: a blank version stays blank.
  AppStorageData current = loaded;
  // The loaded data already carries schema 10, so saving and loading it again must not fill in
  // "unknown".
  current.analysis_history[0].app_version = "";
  storage.save(current);
  EXPECT_EQ(storage.load().analysis_history[0].app_version, "");
}

TEST(HistoryEntryMigrationTest, UnreadableVersionEntryIsAJsonErrorOfTheDocument) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  std::string old = schema9_document();
  // Eleven is the length of the text replaced. The entry in the history list has the score 6.5, so
  // the match is the entry inside the project version.
  old.replace(old.find(R"("score": 9,)"), 11, R"("score": "9",)");
  testing::write_file(storage.main_path(), old);
  try {
    storage.load();
    // Without this a load that succeeds would pass unnoticed, since the check of the message runs
    // only in the handler.
    ADD_FAILURE() << "loaded";
  } catch (const StorageError& error) {
    EXPECT_EQ(std::string(error.what()),
              R"(Storage JSON error: invalid type: string "9", expected f64)");
  }
  // The failed load must leave the old text in place, neither upgraded nor replaced.
  EXPECT_EQ(testing::read_file(storage.main_path()), old);
}

}  // namespace
}  // namespace quenbar::storage
