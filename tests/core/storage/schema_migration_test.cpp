// The upgrade of documents written by older schemas.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/history_fixture.hpp"
#include "core/storage/json_storage.hpp"
#include "core/storage/release_manual_items.hpp"
#include "core/storage/schema_migration.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

std::string compact(const json::Value& value) {
  return json::write_compact(value);
}

// The result points into the object passed in, so that object must outlive it and stay unmodified
// while the reference is used.
const json::Value& at(const json::Value& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr) {
    // Throwing names the absent member in the test output, where a null pointer would just crash
    // the run.
    throw std::logic_error("no member " + std::string(key));
  }
  return *value;
}

// The id is pasted into the JSON text unescaped, so it must not contain quotes or backslashes.
json::Value manual_item(const std::string& id, bool enabled, bool completed) {
  return json::parse(R"({"id": ")" + id + R"(", "enabled": )" + (enabled ? "true" : "false") +
                     R"(, "completed": )" + (completed ? "true" : "false") + "}");
}

TEST(MigrateReleaseReadinessTest, ManualItemsBecomeTheSixteenDefaultsKeepingFirstMarks) {
  const auto defaults = default_release_manual_items();
  // Fixed indexes into this list are used below, so a wrong size has to stop the test here.
  ASSERT_EQ(defaults.size(), 16u);
  // Pinning the number enabled by default means that switching a default on or off is noticed
  // here, not just in the per-item comparison.
  EXPECT_EQ(std::count_if(defaults.begin(), defaults.end(),
                          [](const ReleaseManualItem& item) { return item.enabled; }),
            12);

  json::Value readiness = json::parse(R"({"finalAnalysisId": null, "customItems": []})");
  // The old list is out of default order, repeats an id, names one that is not a default, and ends
  // with an entry lacking an id. None of this may change the length or order of the result, and
  // the stray entries must neither appear nor cause a failure.
  json::Value old = json::Value::array();
  old.push_back(manual_item("upc-received", true, true));
  old.push_back(manual_item("cover-ready", false, true));
  old.push_back(manual_item("not-a-default", true, true));
  old.push_back(manual_item("upc-received", false, false));  // only the first one counts
  old.push_back(json::parse(R"({"enabled": true, "completed": true})"));
  readiness.set("manualItems", old);
  migrate_release_readiness(readiness);

  // The expectation starts from the defaults and changes two items, so the other fourteen must
  // come out untouched.
  auto expected = defaults;
  expected[0].completed = true;  // cover-ready: disabled and completed, taken over as stored
  expected[0].enabled = false;
  expected[8].enabled = true;  // upc-received
  expected[8].completed = true;
  json::Value expected_items = json::Value::array();
  for (const auto& item : expected) {
    expected_items.push_back(to_json(item));
  }
  EXPECT_EQ(at(readiness, "manualItems"), expected_items);

  // An empty list and an absent one have the same result: the full default list is put in place.
  for (const char* text : {R"({"manualItems": []})", R"({})"}) {
    json::Value empty = json::parse(text);
    migrate_release_readiness(empty);
    json::Value default_items = json::Value::array();
    for (const auto& item : defaults) {
      default_items.push_back(to_json(item));
    }
    EXPECT_EQ(at(empty, "manualItems"), default_items) << text;
  }
}

// The input has 61 items, one of them blank. The blank one has to go before the limit is applied:
// cutting first would keep it among the fifty and end at custom-48 instead of custom-49.
TEST(MigrateReleaseReadinessTest, BlankCustomItemsGoAndTheFirstFiftyStay) {
  json::Value custom = json::Value::array();
  custom.push_back(json::parse(R"({"id": "custom-blank", "label": "   "})"));
  for (int i = 0; i < 60; ++i) {
    json::Value item = json::Value::object();
    // set can be chained, so both members go in with one statement. The leading space in the label
    // serves the check that trimming is used at most to detect blankness, not to change the stored
    // text.
    item.set("id", "custom-" + std::to_string(i)).set("label", " task " + std::to_string(i));
    custom.push_back(item);
  }
  json::Value readiness = json::Value::object();
  readiness.set("customItems", custom);
  migrate_release_readiness(readiness);
  const auto& items = at(readiness, "customItems").as_array();
  // front() and back() below need a non-empty array, hence the assertion that stops the test.
  ASSERT_EQ(items.size(), 50u);
  EXPECT_EQ(at(items.front(), "id").as_string(), "custom-0");
  EXPECT_EQ(at(items.front(), "label").as_string(), " task 0");  // labels are not trimmed
  EXPECT_EQ(at(items.back(), "id").as_string(), "custom-49");
}

using audio::musical_inspector::MusicalAnalysisResult;

// A stored version entry with this id and musical analysis.
json::Value version_entry(const std::string& id, std::optional<MusicalAnalysisResult> musical) {
  AnalysisHistoryEntry entry = testing::sample_entry();
  // Links from a project name this history entry id, not the id of the version that holds the
  // entry, so tests choose it explicitly.
  entry.id = id;
  entry.analysis.musical_analysis = std::move(musical);
  return json::write(entry);
}

// A musical analysis with or without its two profiles.
MusicalAnalysisResult musical_with(bool energy, bool transient) {
  // The sample's optional is dereferenced without a check, so the fixture must contain a musical
  // analysis.
  MusicalAnalysisResult musical = *testing::sample_analysis().musical_analysis;
  // Resetting a profile leaves the rest of the musical analysis present. That separates "no
  // analysis at all" from "an analysis with neither profile", which are distinct cases below.
  if (!energy) {
    musical.energy_profile.reset();
  }
  if (!transient) {
    musical.transient_profile.reset();
  }
  return musical;
}

// A project whose versions hold entries v1 (measured with the given musical analysis) and v2.
json::Value project_with(std::optional<MusicalAnalysisResult> musical_v1,
                         const std::string& final_id, const std::string& insight_source) {
  // The final id is inserted as raw JSON, so callers pass either a quoted string or null. The
  // insight source goes between quotes already in the text and is passed bare. The versions are
  // listed with version-2 first, so a lookup has to go by entry id rather than by position.
  json::Value project = json::parse(
      R"({"id": "project-1", "name": "P", "createdAtMs": 5, "updatedAtMs": 9, "notesUpdatedAtMs": 7,
          "referencePath": "/ref.wav", "referenceId": "reference-gone",
          "versions": [{"id": "version-2"}, {"id": "version-1"}],
          "releaseReadiness": {"finalAnalysisId": )" +
      final_id + R"(, "manualItems": [], "customItems": []},
          "productionPlan": {"planVersion": 1, "musicalInsight": {"sourceHistoryEntryId": ")" +
      insight_source + R"(", "tempo": 120}}})");
  auto& versions = project.find("versions")->as_array();
  // The entry-2 analysis always has an energy profile. An insight that names entry-2 while entry-1
  // is final is therefore dropped for the mismatch, not for lack of measurements.
  versions[0].set("historyEntry", version_entry("entry-2", musical_with(true, false)));
  versions[1].set("historyEntry", version_entry("entry-1", std::move(musical_v1)));
  return project;
}

// The insight survives when its source is the final version's entry and that entry has at least
// one of the two profiles. The last case gives the same unknown id as both final and source:
// agreement between the two is not enough, because a version must actually hold the entry.
TEST(SchemaMigrationTest, MusicalInsightStaysOnlyOnAMeasuredFinalVersion) {
  struct Case {
    const char* name;
    std::optional<MusicalAnalysisResult> musical;
    std::string final_id;
    std::string source;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"energy profile", musical_with(true, false), R"("entry-1")", "entry-1", true},
      {"transient profile", musical_with(false, true), R"("entry-1")", "entry-1", true},
      {"no musical analysis", std::nullopt, R"("entry-1")", "entry-1", false},
      {"neither profile", musical_with(false, false), R"("entry-1")", "entry-1", false},
      {"source is not the final version", musical_with(true, false), R"("entry-1")", "entry-2",
       false},
      {"no final version", musical_with(true, false), "null", "entry-1", false},
      {"final id names no version", musical_with(true, false), R"("entry-9")", "entry-9", false},
  };
  for (const Case& c : cases) {
    // The trace adds the case name to any failure in this iteration, including those that carry no
    // message of their own.
    SCOPED_TRACE(c.name);
    AppStorageData data;
    data.track_projects.push_back(project_with(c.musical, c.final_id, c.source));
    JsonStorage::migrate_to_current_schema(data);
    const json::Value& plan = at(data.track_projects[0], "productionPlan");
    // A dropped insight is stored as null, not removed: at would throw if the key had disappeared.
    EXPECT_EQ(at(plan, "musicalInsight").is_null(), !c.kept);
    // The rest of the plan must survive whether or not its insight does.
    EXPECT_EQ(at(plan, "planVersion").as_uint64(), 1u);
  }
}

TEST(SchemaMigrationTest, FinalAnalysisAndReferenceLinksToNothingAreCleared) {
  AppStorageData data;
  // One stored reference is enough to tell the links apart: "reference-gone" matches nothing,
  // while the second project is pointed at this id.
  data.references.push_back(json::parse(R"({"id": "reference-kept"})"));
  // No version holds entry-9, so the final link has to be cleared; the project's default
  // referenceId dangles as well.
  data.track_projects.push_back(project_with(std::nullopt, R"("entry-9")", "entry-9"));
  json::Value linked = project_with(std::nullopt, R"("entry-2")", "entry-2");
  *linked.find("referenceId") = json::Value("reference-kept");
  data.track_projects.push_back(linked);
  // Both projects go through one migration, which shows that clearing links in the first does not
  // touch the valid links of the second.
  JsonStorage::migrate_to_current_schema(data);

  const json::Value& cleared = data.track_projects[0];
  EXPECT_TRUE(at(at(cleared, "releaseReadiness"), "finalAnalysisId").is_null());
  EXPECT_TRUE(at(cleared, "referenceId").is_null());
  // Losing the reference id does not take the path with it, so the project still knows which file
  // it was compared with.
  EXPECT_EQ(at(cleared, "referencePath").as_string(), "/ref.wav");
  const json::Value& kept = data.track_projects[1];
  EXPECT_EQ(at(at(kept, "releaseReadiness"), "finalAnalysisId").as_string(), "entry-2");
  EXPECT_EQ(at(kept, "referenceId").as_string(), "reference-kept");
  // The insight on entry-2 is kept: entry-2 has an energy profile.
  EXPECT_FALSE(at(at(kept, "productionPlan"), "musicalInsight").is_null());
}

TEST(SchemaMigrationTest, NotesTimeOfZeroOrAbsentTakesTheUpdateTime) {
  // With updatedAtMs at 9, a stored 0 and an absent member both give 9, while a real time of 3 is
  // kept although it is older. Zero thus counts as "not set".
  for (const auto& [member, expected] : std::vector<std::pair<std::string, std::uint64_t>>{
           {R"("notesUpdatedAtMs": 0,)", 9}, {"", 9}, {R"("notesUpdatedAtMs": 3,)", 3}}) {
    AppStorageData data;
    data.track_projects.push_back(
        json::parse("{" + member + R"("id": "p", "updatedAtMs": 9, "versions": []})"));
    JsonStorage::migrate_to_current_schema(data);
    EXPECT_EQ(at(data.track_projects[0], "notesUpdatedAtMs").as_uint64(), expected) << member;
    // The time is copied, and the migration itself must not count as an update of the project.
    EXPECT_EQ(at(data.track_projects[0], "updatedAtMs").as_uint64(), 9u);
  }
}

// A document as an older release wrote it.
// The analysis of a 3-second mono file, as an older release stored it.
std::string old_analysis() {
  audio::metrics::AudioAnalysisResult analysis = testing::sample_analysis();
  // The numbers agree with each other: 3.0 seconds at 48000 Hz is 144000 frames. The upgrade test
  // later looks for the channel count and the frame count in the file info built for the entries.
  analysis.duration_seconds = 3.0;
  analysis.sample_rate = 48000;
  analysis.channels = 1;
  analysis.sample_frames = 144000;
  // With no musical analysis stored, the document also exercises entries that were never measured
  // for it.
  analysis.musical_analysis.reset();
  return json::write_compact(audio::metrics::to_json(analysis));
}

// A document as an older release wrote it.
const std::string kSchema7 = R"({
  "schemaVersion": 7,
  "settings": {"language": "en", "activeSection": "recent"},
  "recentFiles": [{"path": "/m/a.wav", "addedAtMs": 100}],
  "currentSession": {"activePath": "/m/a.wav"},
  "analysisHistory": [
    {"id": "analysis-100-0", "path": "/m/a.wav", "fileName": "a.wav", "format": "flac",
     "targetId": "streaming", "score": 8.5, "status": "improve", "createdAtMs": 100,
     "analysis": )" + old_analysis() +
                             R"(,
     "appVersion": ""}
  ],
  "trackProjects": [
    {"id": "project-1-0", "name": "Song", "createdAtMs": 1, "updatedAtMs": 50, "notesUpdatedAtMs": 0,
     "referenceId": "reference-missing", "referencePath": "/r.wav",
     "versions": [{"id": "version-2-0", "label": "v1", "notes": "", "addedAtMs": 2,
                   "historyEntry": {"id": "analysis-100-0", "path": "/m/a.wav", "fileName": "a.wav",
                                    "format": "flac", "fileInfo": null, "scoringVersion": " ",
                                    "targetId": "club", "score": 6.0, "status": "improve",
                                    "createdAtMs": 100, "analysis": )" +
                             old_analysis() + R"(}}],
     "releaseReadiness": {"finalAnalysisId": "analysis-100-0",
                          "manualItems": [{"id": "mono-checked", "enabled": true, "completed": true}],
                          "customItems": [{"id": "custom-1", "label": " ", "enabled": true,
                                           "completed": false, "createdAtMs": 3}]}}
  ],
  "references": [{"id": "reference-1", "path": "/r.wav"}],
  "earTrainingProgress": {"progressVersion": 1, "sessions": []}
})";

// Load does the upgrade and the saving in one step: the old text must end up in the backup byte
// for byte, and the main file must hold the current form of what load returned. The remaining
// checks follow single repairs through the history entry and the project.
TEST(SchemaMigrationTest, OlderDocumentIsUpgradedSavedAndKeptAsTheBackup) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path());
  testing::write_file(storage.main_path(), kSchema7);

  const AppStorageData loaded = storage.load();
  EXPECT_EQ(loaded.schema_version, 10u);
  // The backup is compared as raw text, so parsing and writing the old document again would fail
  // here even if the content were equal.
  EXPECT_EQ(testing::read_file(storage.backup_path()), kSchema7);
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(loaded));
  // Loading again reads the current document and writes nothing.
  EXPECT_EQ(storage.load(), loaded);
  // A second load that saved again would replace the backup with the upgraded text, and the
  // original document would be lost.
  EXPECT_EQ(testing::read_file(storage.backup_path()), kSchema7);

  // Settings, recent files, session, references and ear training are as read.
  EXPECT_EQ(loaded.settings.active_section, AppSectionId::Recent);
  EXPECT_EQ(loaded.recent_files, (std::vector<RecentFile>{{"/m/a.wav", 100}}));
  EXPECT_EQ(loaded.current_session.active_path, "/m/a.wav");
  // The id and path come back with nothing added or removed.
  EXPECT_EQ(compact(loaded.references[0]), R"({"id":"reference-1","path":"/r.wav"})");

  const AnalysisHistoryEntry& entry = loaded.analysis_history[0];
  // The stored version was an empty string, which is replaced just as a missing one would need to
  // be to stay displayable.
  EXPECT_EQ(entry.app_version, "unknown");
  // The old history entry had no fileInfo member, so its presence proves it was filled in. The
  // assertion has to come first because the next lines dereference the optional.
  ASSERT_TRUE(entry.file_info.has_value());
  // The codec follows from the stored format "flac", and the mono channel count matches the stored
  // analysis.
  EXPECT_EQ(entry.file_info->codec, "FLAC");
  EXPECT_EQ(entry.file_info->channels, 1u);

  const json::Value& project = loaded.track_projects[0];
  // The stored notes time was 0, so it takes the project's updatedAtMs of 50.
  EXPECT_EQ(at(project, "notesUpdatedAtMs").as_uint64(), 50u);
  // The document has just reference-1, so the link to "reference-missing" names nothing and
  // becomes null.
  EXPECT_TRUE(at(project, "referenceId").is_null());
  // Entries nested in project versions need the same repairs as those in the history list,
  // although here they are reached as plain JSON.
  const json::Value& version_entry = at(at(project, "versions").as_array()[0], "historyEntry");
  // A scoring version made of a single space counts as blank and gets the legacy label.
  EXPECT_EQ(at(version_entry, "scoringVersion").as_string(), "legacy-1");
  // An explicit null fileInfo is filled in too, with the 144000 frames taken from the entry's
  // analysis.
  EXPECT_EQ(at(at(version_entry, "fileInfo"), "sampleFrames").as_uint64(), 144000u);
  const json::Value& readiness = at(project, "releaseReadiness");
  // The final link stays because the project's one version holds an entry with this id.
  EXPECT_EQ(at(readiness, "finalAnalysisId").as_string(), "analysis-100-0");
  EXPECT_EQ(at(readiness, "manualItems").as_array().size(), 16u);
  // One stored mark is merged into the sixteen defaults at the position the default list gives it,
  // here index 12, not at the front where the old document had it.
  EXPECT_EQ(compact(at(readiness, "manualItems").as_array()[12]),
            R"({"id":"mono-checked","enabled":true,"completed":true})");
  // The one custom item had a label of a single space, so the list ends up empty but present.
  EXPECT_TRUE(at(readiness, "customItems").as_array().empty());
}

// This document has no schemaVersion at all and is still accepted as an older one. With nothing to
// repair, the result equals fresh default data.
TEST(SchemaMigrationTest, EmptyOlderDocumentIsOnlyRestamped) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path());
  const std::string old = R"({"settings": {}, "recentFiles": [], "currentSession": {}})";
  testing::write_file(storage.main_path(), old);
  EXPECT_EQ(storage.load(), AppStorageData{});
  // The file is rewritten even though no content changed, since the stored text has to carry the
  // current form; the old text still goes to the backup first-hand, unparsed.
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(AppStorageData{}));
  EXPECT_EQ(testing::read_file(storage.backup_path()), old);
}

}  // namespace
}  // namespace quenbar::storage
