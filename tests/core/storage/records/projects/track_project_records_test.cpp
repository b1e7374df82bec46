// Reading and writing the track project records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/records/projects/track_project.hpp"

namespace quenbar::storage {
namespace {

// A read failure's text, or "(read)".
std::string read_error(const std::string& text) {
  try {
    // The record itself is discarded; only whether the read throws matters here.
    json::read<TrackProject>(json::parse(text));
  } catch (const json::Error& error) {
    // Just json::Error is turned into text. Another exception type would escape and fail the test
    // instead of passing as an ordinary refusal.
    return error.what();
  }
  return "(read)";
}

// The argument names one member to leave out, "historyEntry" or "notes"; an empty or different
// name yields the whole version.
std::string version_json(const std::string& without = "") {
  std::string text = R"({"id": "version-1", "label": "v", "notes": "", "addedAtMs": 2)";
  if (without != "historyEntry") {
    text += R"(, "historyEntry": )" + json::write_compact(json::write(testing::sample_entry()));
  }
  text += "}";
  if (without == "notes") {
    // The 13 characters are the exact length of the notes member with its leading comma and space.
    // The first match is the version's own notes, since the history entry is appended after it.
    text.replace(text.find(R"(, "notes": "")"), 13, "");
  }
  return text;
}

// The extra text lands straight after the versions array, so it must be empty or start with a
// comma. Versions are fixed to an empty array; cases that need a real version write out the whole
// object.
std::string project_json(const std::string& extra) {
  return R"({"id": "project-1", "name": "Song", "createdAtMs": 1, "updatedAtMs": 2,
             "versions": [])" +
         extra + "}";
}

TEST(TrackProjectRecordsTest, MinimalProjectTakesDefaultsAndWritesAllFifteenKeysInOrder) {
  const TrackProject project = json::read<TrackProject>(json::parse(project_json("")));
  EXPECT_EQ(project.status, TrackProjectStatus::Draft);
  EXPECT_EQ(project.notes, "");
  // Reading alone leaves the notes time at 0 although updatedAtMs is 2; the record does not borrow
  // one time for the other.
  EXPECT_EQ(project.notes_updated_at_ms, 0u);
  // Both members are optionals, so the expectation fails if either one holds a value.
  EXPECT_FALSE(project.reference_path || project.reference_id);
  EXPECT_TRUE(project.linked_files.empty());
  EXPECT_EQ(project.release_readiness, ReleaseReadiness{});
  EXPECT_EQ(project.release_readiness.manual_items.size(), 16u);
  EXPECT_FALSE(project.creative_brief || project.production_profile || project.production_plan);

  std::string expected_manual;
  for (const ReleaseManualItem& item : default_release_manual_items()) {
    // The comma goes before an item unless the text is still empty, which gives a valid array body
    // without a trailing comma. Building it from the default list keeps the item ids out of this
    // test.
    expected_manual +=
        (expected_manual.empty() ? "" : ",") + json::write_compact(json::write(item));
  }
  // Absent optionals are written as null rather than dropped. The input gave versions before the
  // defaults were filled in, but the output follows the declared order, with versions after
  // linkedFiles.
  EXPECT_EQ(json::write_compact(json::write(project)),
            R"({"id":"project-1","name":"Song","createdAtMs":1,"updatedAtMs":2,"status":"draft",)"
            R"("notes":"","notesUpdatedAtMs":0,"referencePath":null,"referenceId":null,)"
            R"("linkedFiles":[],"versions":[],"releaseReadiness":{"finalAnalysisId":null,)"
            R"("manualItems":[)" +
                expected_manual +
                R"(],"customItems":[]},"creativeBrief":null,"productionProfile":null,)"
                R"("productionPlan":null})");
}

TEST(TrackProjectRecordsTest, WhatReadsAndWhatIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  // The closing brace is left off on purpose: one case closes the object at once to lack
  // addedAtMs, the other appends that member first.
  const std::string linked = R"({"id": "linked-1", "label": "L", "path": "/a")";
  // Null is accepted for the optional members, such as referencePath and creativeBrief, but
  // refused for notes and linkedFiles, which may be absent yet not null. Enum names are
  // case-sensitive, so "Draft" fails. A repeated key is an error, while an unknown one is ignored.
  const std::vector<Case> cases = {
      {"no versions", R"({"id": "p", "name": "n", "createdAtMs": 1, "updatedAtMs": 2})", false},
      {"linkedFiles null", project_json(R"(, "linkedFiles": null)"), false},
      {"notes null", project_json(R"(, "notes": null)"), false},
      {"referencePath null", project_json(R"(, "referencePath": null)"), true},
      {"status Draft", project_json(R"(, "status": "Draft")"), false},
      {"status archive", project_json(R"(, "status": "archive")"), true},
      {"negative time", project_json(R"(, "notesUpdatedAtMs": -1)"), false},
      {"fractional time", project_json(R"(, "notesUpdatedAtMs": 1.5)"), false},
      {"duplicate key", project_json(R"(, "notes": "a", "notes": "b")"), false},
      {"unknown key", project_json(R"(, "mood": "calm")"), true},
      {"whole version",
       R"({"id": "p", "name": "n", "createdAtMs": 1, "updatedAtMs": 2, "versions": [)" +
           version_json() + "]}",
       true},
      {"version without historyEntry",
       R"({"id": "p", "name": "n", "createdAtMs": 1, "updatedAtMs": 2, "versions": [)" +
           version_json("historyEntry") + "]}",
       false},
      {"version without notes",
       R"({"id": "p", "name": "n", "createdAtMs": 1, "updatedAtMs": 2, "versions": [)" +
           version_json("notes") + "]}",
       false},
      {"linked file without addedAtMs", project_json(R"(, "linkedFiles": [)" + linked + "}]"),
       false},
      {"whole linked file",
       project_json(R"(, "linkedFiles": [)" + linked + R"(, "addedAtMs": 3}])"), true},
      {"creative members null", project_json(R"(, "creativeBrief": null, "productionPlan": null)"),
       true},
      {"a creative member that is not its record",
       project_json(R"(, "productionPlan": {"z": 1, "a": [null]})"), false},
  };
  for (const Case& c : cases) {
    // Only the outcome is compared, not the message; the reader's text is printed on a mismatch to
    // show why a case was refused.
    EXPECT_EQ(read_error(c.text) == "(read)", c.reads) << c.name << ": " << read_error(c.text);
  }
  // An unknown key is gone once written back.
  const auto project = json::read<TrackProject>(json::parse(project_json(R"(, "mood": "calm")")));
  // The record has no place for unknown members, so a read followed by a write loses them.
  EXPECT_EQ(json::write_compact(json::write(project)).find("mood"), std::string::npos);
}

}  // namespace
}  // namespace quenbar::storage
