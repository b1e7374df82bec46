// The upgrade of documents written by older schemas.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/schema_migration.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/records/production/creative_fixture.hpp"
#include "core/storage/records/projects/release_manual_items.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

// Checks how documents of older schemas are brought up to the current one, first part by part and
// then through a whole load. The first tests call the migration on records in memory, with
// version_with, musical_with and project_with building the projects. The later ones write JSON
// text into a temporary folder and let JsonStorage load it, which upgrades the data, saves it to
// the main file and keeps the original text as the backup. Expected results are built by hand from
// the defaults or the parsed input, so a part the upgrade should leave alone is compared too.
TEST(MigrateReleaseReadinessTest, ManualItemsBecomeTheSixteenDefaultsKeepingFirstMarks) {
  const auto defaults = default_release_manual_items();
  ASSERT_EQ(defaults.size(), 16u);
  EXPECT_EQ(std::count_if(defaults.begin(), defaults.end(),
                          [](const ReleaseManualItem& item) { return item.enabled; }),
            12);

  ReleaseReadiness readiness;
  // The input is out of order, holds an unknown id and repeats another. The result must follow the
  // order of the defaults, drop not-a-default and ignore the second upc-received, which would
  // otherwise switch the item off again.
  readiness.manual_items = {{"upc-received", true, true},
                            {"cover-ready", false, true},
                            {"not-a-default", true, true},
                            {"upc-received", false, false}};  // only the first one counts
  migrate_release_readiness(readiness);

  auto expected = defaults;
  // The upgrade copies both flags as they are, unlike update_project_manual_item, which drops the
  // mark of a disabled item.
  expected[0].completed = true;  // cover-ready: disabled and completed, taken over as stored
  expected[0].enabled = false;
  expected[8].enabled = true;  // upc-received
  expected[8].completed = true;
  EXPECT_EQ(readiness.manual_items, expected);

  ReleaseReadiness empty;
  // Cleared explicitly, so the case does not depend on what a new ReleaseReadiness already holds.
  empty.manual_items.clear();
  migrate_release_readiness(empty);
  EXPECT_EQ(empty.manual_items, defaults);
}

TEST(MigrateReleaseReadinessTest, BlankCustomItemsGoAndTheFirstFiftyStay) {
  ReleaseReadiness readiness;
  // The label contains an ideographic space, so blank means more than ASCII spaces. The item
  // stands first to test the order of the steps: of 61 items the blank one goes, then the first 50
  // stay. Cutting to 50 first would leave 49, ending at custom-48.
  readiness.custom_items.push_back({"custom-blank", " \u3000 ", true, false, 1});
  for (int i = 0; i < 60; ++i) {
    readiness.custom_items.push_back(
        {"custom-" + std::to_string(i), " task " + std::to_string(i), true, false, 1});
  }
  migrate_release_readiness(readiness);
  const auto& items = readiness.custom_items;
  ASSERT_EQ(items.size(), 50u);
  EXPECT_EQ(items.front().id, "custom-0");
  EXPECT_EQ(items.front().label, " task 0");  // labels are not trimmed
  EXPECT_EQ(items.back().id, "custom-49");
}

using audio::musical_inspector::MusicalAnalysisResult;

// A version holding an entry with this id and musical analysis.
TrackProjectVersion version_with(const std::string& id,
                                 std::optional<MusicalAnalysisResult> musical) {
  TrackProjectVersion version;
  // The version and its history entry have different ids. The final version and the source of an
  // insight are both named by the entry id.
  version.id = "version-" + id;
  version.label = "v";
  version.history_entry = testing::sample_entry();
  version.history_entry.id = id;
  version.history_entry.analysis.musical_analysis = std::move(musical);
  return version;
}

// A musical analysis with or without its two profiles.
MusicalAnalysisResult musical_with(bool energy, bool transient) {
  // Dereferencing relies on the sample analysis carrying a musical analysis, and the resets below
  // matter only for profiles that it has.
  MusicalAnalysisResult musical = *testing::sample_analysis().musical_analysis;
  if (!energy) {
    musical.energy_profile.reset();
  }
  if (!transient) {
    musical.transient_profile.reset();
  }
  return musical;
}

// A project whose versions hold entries entry-2 (energy profile) and entry-1 (measured with
// the given musical analysis), with a plan whose insight names `insight_source`.
TrackProject project_with(std::optional<MusicalAnalysisResult> musical_v1,
                          std::optional<std::string> final_id, const std::string& insight_source) {
  TrackProject project;
  project.id = "project-1";
  project.name = "P";
  project.created_at_ms = 5;
  project.updated_at_ms = 9;
  project.notes_updated_at_ms = 7;
  project.reference_path = "/ref.wav";
  // No library entry has this id in the documents built from this project, so the link is a
  // dangling one.
  project.reference_id = "reference-gone";
  // The measured entry-1 comes second, so the final version has to be searched for by id and
  // cannot be taken from the front.
  project.versions = {version_with("entry-2", musical_with(true, false)),
                      version_with("entry-1", std::move(musical_v1))};
  project.release_readiness.final_analysis_id = std::move(final_id);
  ProductionPlanSnapshot plan;
  plan.musical_insight = MusicalInsightSelection{insight_source, MusicalStyleCueId::SteadyEnergy};
  project.production_plan = plan;
  return project;
}

// Used twice further down: with a dangling insight added as the stored plan, and bare as the plan
// expected after the upgrade.
ProductionPlanSnapshot beat_plan() {
  return testing::plan_for(testing::beat_profile());
}

TEST(SchemaMigrationTest, MusicalInsightStaysOnlyOnAMeasuredFinalVersion) {
  struct Case {
    const char* name;
    std::optional<MusicalAnalysisResult> musical;
    std::optional<std::string> final_id;
    std::string source;
    bool kept;
  };
  // An insight stays when the final id names a version held by the project, the trimmed source
  // equals that id, and the version's analysis has an energy or a transient profile. One profile
  // is enough. In the entry-9 case source and final id agree, yet the insight goes because no
  // version holds that entry.
  const std::vector<Case> cases = {
      {"energy profile", musical_with(true, false), "entry-1", "entry-1", true},
      {"transient profile", musical_with(false, true), "entry-1", "entry-1", true},
      {"no musical analysis", std::nullopt, "entry-1", "entry-1", false},
      {"neither profile", musical_with(false, false), "entry-1", "entry-1", false},
      {"source is not the final version", musical_with(true, false), "entry-1", "entry-2", false},
      {"no final version", musical_with(true, false), std::nullopt, "entry-1", false},
      {"final id names no version", musical_with(true, false), "entry-9", "entry-9", false},
      {"source padded with spaces", musical_with(true, false), "entry-1", " entry-1 ", true},
      {"blank source", musical_with(true, false), "entry-1", " ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppStorageData data;
    data.track_projects.push_back(project_with(c.musical, c.final_id, c.source));
    JsonStorage::migrate_to_current_schema(data);
    // The plan outlives its insight in each case, so it can be dereferenced whether or not the
    // insight was kept.
    const ProductionPlanSnapshot& plan = *data.track_projects[0].production_plan;
    EXPECT_EQ(plan.musical_insight.has_value(), c.kept);
    EXPECT_EQ(plan.plan_version, 1u);
  }
}

TEST(SchemaMigrationTest, NotesTimeOfZeroTakesTheUpdateTime) {
  // Zero counts as a notes time that was never set: 0 becomes the update time 9, while 3 stays 3.
  // The update time itself must not move, since an upgrade is not an edit.
  for (const auto& [stored, expected] :
       std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 9}, {3, 3}}) {
    AppStorageData data;
    TrackProject project;
    project.updated_at_ms = 9;
    project.notes_updated_at_ms = stored;
    data.track_projects.push_back(project);
    JsonStorage::migrate_to_current_schema(data);
    EXPECT_EQ(data.track_projects[0].notes_updated_at_ms, expected) << stored;
    EXPECT_EQ(data.track_projects[0].updated_at_ms, 9u);
  }
}

// A document as an older release wrote it.
// The analysis of a 3-second mono file, as an older release stored it.
std::string old_analysis() {
  audio::metrics::AudioAnalysisResult analysis = testing::sample_analysis();
  // The figures agree with each other, 3.0 seconds at 48000 Hz giving 144000 frames. The load test
  // expects the channel and frame counts again in file info that the old document lacks.
  analysis.duration_seconds = 3.0;
  analysis.sample_rate = 48000;
  analysis.channels = 1;
  analysis.sample_frames = 144000;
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
  "references": [{"id": "reference-1", "path": "/r.wav", "fileName": "r.wav", "title": "R",
                  "artist": "", "tags": [], "comment": "", "addedAtMs": 4, "updatedAtMs": 4,
                  "file": {"path": "/r.wav", "fileName": "r.wav", "extension": "wav",
                           "format": "wav", "formatLabel": "WAV", "codec": "PCM",
                           "fileSizeBytes": 10}}],
  "earTrainingProgress": {"progressVersion": 1, "sessions": []}
})";

TEST(SchemaMigrationTest, OlderDocumentIsUpgradedSavedAndKeptAsTheBackup) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  testing::write_file(storage.main_path(), kSchema7);

  const AppStorageData loaded = storage.load();
  EXPECT_EQ(loaded.schema_version, 10u);
  // The backup must match the old document byte for byte, while the main file holds the upgraded
  // data in the form the serializer writes.
  EXPECT_EQ(testing::read_file(storage.backup_path()), kSchema7);
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(loaded));
  // Loading again reads the current document and writes nothing.
  EXPECT_EQ(storage.load(), loaded);
  // Still the schema 7 text: the second load must not replace the original with the upgraded
  // document.
  EXPECT_EQ(testing::read_file(storage.backup_path()), kSchema7);

  // Settings, recent files, session, references and ear training are as read.
  EXPECT_EQ(loaded.settings.active_section, AppSectionId::Recent);
  EXPECT_EQ(loaded.recent_files, (std::vector<RecentFile>{{"/m/a.wav", 100}}));
  EXPECT_EQ(loaded.current_session.active_path, "/m/a.wav");
  EXPECT_EQ(loaded.references[0].path, "/r.wav");
  EXPECT_FALSE(loaded.references[0].analysis.has_value());

  const AnalysisHistoryEntry& entry = loaded.analysis_history[0];
  // The stored appVersion is an empty text, which the upgrade turns into a readable placeholder.
  EXPECT_EQ(entry.app_version, "unknown");
  // The history entry has no fileInfo member at all. The upgrade builds one, with the codec FLAC
  // matching the stored format flac and the channel count matching the analysis.
  ASSERT_TRUE(entry.file_info.has_value());
  EXPECT_EQ(entry.file_info->codec, "FLAC");
  EXPECT_EQ(entry.file_info->channels, 1u);

  const TrackProject& project = loaded.track_projects[0];
  // The stored notes time is 0, so the project's update time of 50 is taken.
  EXPECT_EQ(project.notes_updated_at_ms, 50u);
  // The library holds reference-1 but not reference-missing, so the id is cleared.
  EXPECT_FALSE(project.reference_id.has_value());
  const AnalysisHistoryEntry& version_entry = project.versions[0].history_entry;
  // A scoringVersion of one space counts as blank and gets the legacy value.
  EXPECT_EQ(version_entry.scoring_version, "legacy-1");
  // In this entry fileInfo is null instead of absent, and it is filled in the same way.
  ASSERT_TRUE(version_entry.file_info.has_value());
  EXPECT_EQ(version_entry.file_info->sample_frames, 144000u);
  const ReleaseReadiness& readiness = project.release_readiness;
  // The final id survives because the project's one version holds the entry analysis-100-0.
  EXPECT_EQ(readiness.final_analysis_id, "analysis-100-0");
  ASSERT_EQ(readiness.manual_items.size(), 16u);
  // The document stores this single manual item; the upgrade puts its marks at the item's place
  // among the sixteen defaults.
  EXPECT_EQ(readiness.manual_items[12], (ReleaseManualItem{"mono-checked", true, true}));
  // The stored custom item has a label of one space, so it is removed and the list ends up empty.
  EXPECT_TRUE(readiness.custom_items.empty());
}

// A schema-9 store whose checklists are odd in every way the upgrade repairs.
TEST(SchemaMigrationTest, OddChecklistsOfASchema9StoreUpgradeToTheExpectedDocument) {
  std::string custom;
  // Each item starts with a comma because the list already opens with custom-blank. The even ones
  // are completed, so a mark that moved to another item would show.
  for (int i = 0; i < 60; ++i) {
    custom += R"(, {"id": "custom-)" + std::to_string(i) + R"(", "label": "Task )" +
              std::to_string(i) + R"(", "enabled": true, "completed": )" +
              (i % 2 == 0 ? "true" : "false") + R"(, "createdAtMs": 7})";
  }
  const std::string entry = json::write_compact(json::write(testing::sample_entry()));
  ProductionPlanSnapshot dangling = beat_plan();
  // The plan and the checklist name the same analysis, but no version holds it, so agreement
  // between the two is not enough to keep either.
  dangling.musical_insight = {"analysis-dangling", MusicalStyleCueId::BalancedPulse};
  const std::string plan_with_dangling_insight = json::write_compact(json::write(dangling));
  // The first project needs repairs: it has no notesUpdatedAtMs, a link to a missing entry and a
  // member the parser does not know. The second one is in order and must come through unchanged.
  const std::string stored = R"({"schemaVersion": 9, "settings": {}, "recentFiles": [],
    "currentSession": {},
    "trackProjects": [
      {"id": "project-2", "name": "Odd", "createdAtMs": 1, "updatedAtMs": 30,
       "referencePath": "/gone.wav", "referenceId": "reference-gone", "unknown": 1,
       "versions": [{"id": "version-1", "label": "v1", "notes": "", "addedAtMs": 2,
                     "historyEntry": )" +
                             entry + R"(}],
       "releaseReadiness": {"finalAnalysisId": "analysis-dangling",
         "manualItems": [{"id": "mystery", "enabled": true, "completed": true},
                         {"id": "cover-ready", "enabled": false, "completed": true}],
         "customItems": [{"id": "custom-blank", "label": "  ", "enabled": true,
                          "completed": true, "createdAtMs": 7})" +
                             custom + R"(]},
       "productionProfile": )" +
                             json::write_compact(json::write(testing::beat_profile())) + R"(,
       "productionPlan": )" + plan_with_dangling_insight +
                             R"(},
      {"id": "project-1", "name": "Plain", "createdAtMs": 1, "updatedAtMs": 40,
       "notesUpdatedAtMs": 5, "referencePath": "/r.wav", "referenceId": "reference-1",
       "versions": []}],
    "references": [{"id": "reference-1", "path": "/r.wav", "fileName": "r.wav", "title": "R",
      "artist": "", "tags": [], "comment": "", "addedAtMs": 4, "updatedAtMs": 4,
      "file": {"path": "/r.wav", "fileName": "r.wav", "extension": "wav", "format": "wav",
               "formatLabel": "WAV", "codec": "PCM", "fileSizeBytes": 10}}]})";
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  testing::write_file(storage.main_path(), stored);

  // The text is parsed without being upgraded, and then each repair is applied by hand. What is
  // not touched below must therefore load exactly as it was stored.
  AppStorageData expected = parse_storage_data(stored);
  expected.schema_version = kCurrentSchemaVersion;
  TrackProject& odd = expected.track_projects[0];
  odd.notes_updated_at_ms = 30;
  odd.reference_id.reset();  // the path stays as a free reference
  odd.release_readiness.final_analysis_id.reset();
  // mystery disappears and cover-ready keeps its odd pair of flags at the first place of the
  // defaults.
  odd.release_readiness.manual_items = default_release_manual_items();
  odd.release_readiness.manual_items[0] = {"cover-ready", false, true};
  auto& items = odd.release_readiness.custom_items;
  // The blank item is erased before the cut: 61 items become 60 and then 50, which the check on
  // custom-49 confirms.
  items.erase(items.begin());
  items.resize(50);
  odd.production_plan = beat_plan();  // the insight names no final version any more
  ASSERT_EQ(items.back().id, "custom-49");

  EXPECT_EQ(storage.load(), expected);
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(expected));
  // These look at the expected document itself, to make sure that the second project really holds
  // a valid link and a notes time for the upgrade to preserve.
  EXPECT_EQ(expected.track_projects[1].reference_id, "reference-1");
  EXPECT_EQ(expected.track_projects[1].notes_updated_at_ms, 5u);
}

TEST(SchemaMigrationTest, EmptyOlderDocumentIsOnlyRestamped) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // There is no schemaVersion member, and such a document counts as an older one.
  const std::string old = R"({"settings": {}, "recentFiles": [], "currentSession": {}})";
  testing::write_file(storage.main_path(), old);
  // With nothing to repair, the result equals a newly made document. The main file is still
  // rewritten and the old text still goes to the backup, so an upgrade saves even when no record
  // changes.
  EXPECT_EQ(storage.load(), AppStorageData{});
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(AppStorageData{}));
  EXPECT_EQ(testing::read_file(storage.backup_path()), old);
}

}  // namespace
}  // namespace quenbar::storage
