// The release checklist operations of the storage engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/storage/document/project_store_fixture.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;

// Works through the release checklist of one project: its manual items, its custom items, the
// final version and the reset of the marks. SetUp creates two projects and targets the first, and
// the storage calls return the project list, from which readiness() picks the target's checklist.
// The tests pass in the times themselves, so custom item ids and update times can be predicted.
class ReleaseReadinessStorageTest : public testing::ProjectStoreTest {
 protected:
  void SetUp() override {
    ids_ = create_projects(2);
    p_ = ids_[0];
  }
  // Searches by id, so the result does not depend on where the project stands. The reference
  // points into the list passed in; callers that pass a temporary must copy what they need in the
  // same statement.
  const ReleaseReadiness& readiness(const std::vector<TrackProject>& projects) const {
    for (const TrackProject& project : projects) {
      if (project.id == p_) {
        return project.release_readiness;
      }
    }
    throw std::logic_error("no project");
  }

  std::vector<std::string> ids_;
  std::string p_;
};

TEST_F(ReleaseReadinessStorageTest, AMarkSentForASwitchedOffItemIsDropped) {
  // The flags are enabled, then completed: false and true are stored as false and false.
  auto projects = storage_.update_project_manual_item(p_, "cover-ready", false, true, 10);
  EXPECT_EQ(projects[0].id, p_);  // every change moves the project first
  EXPECT_EQ(readiness(projects).manual_items[0], (ReleaseManualItem{"cover-ready", false, false}));
  projects = storage_.update_project_manual_item(p_, "upc-received", true, true, 11);
  EXPECT_EQ(readiness(projects).manual_items[8], (ReleaseManualItem{"upc-received", true, true}));

  projects = storage_.add_project_custom_item(p_, "  Master for vinyl  ", 12);
  const ReleaseCustomItem added = readiness(projects).custom_items[0];
  // A new item starts enabled and unmarked. Its id joins the time 12 and a count of 0, and its
  // last field keeps the creation time, which the later edit at 13 does not change.
  EXPECT_EQ(added, (ReleaseCustomItem{"custom-12-0", "Master for vinyl", true, false, 12}));
  projects = storage_.update_project_custom_item(p_, added.id, " Vinyl ", false, true, 13);
  EXPECT_EQ(readiness(projects).custom_items[0],
            (ReleaseCustomItem{"custom-12-0", "Vinyl", false, false, 12}));
  EXPECT_EQ(projects[0].updated_at_ms, 13u);
}

TEST_F(ReleaseReadinessStorageTest, FiftyOwnItemsAtMostAndIdsNeverRepeatAHeldOne) {
  // All fifty share the time 100, so the count part alone separates them, from custom-100-0 to
  // custom-100-49.
  for (int i = 0; i < 50; ++i) {
    storage_.add_project_custom_item(p_, "Task " + std::to_string(i), 100);
  }
  const std::string before = stored();
  EXPECT_EQ(error_of([&] { storage_.add_project_custom_item(p_, "One more", 101); }),
            "A project cannot contain more than 50 custom checklist items.");
  EXPECT_EQ(stored(), before);

  storage_.delete_project_custom_item(p_, "custom-100-3", 102);
  // 49 items: the count part is 49 again, a later time makes the id new.
  auto items = readiness(storage_.add_project_custom_item(p_, "Again", 103)).custom_items;
  // custom-100-49 is still held, so the count 49 is in use twice and the time keeps the two ids
  // apart.
  EXPECT_EQ(items.back().id, "custom-103-49");
  // In the same millisecond as an item that holds the id, the count moves on.
  storage_.delete_project_custom_item(p_, "custom-100-0", 103);
  items = readiness(storage_.add_project_custom_item(p_, "Same time", 103)).custom_items;
  // Deleting one leaves 49 items, but custom-103-49 is taken, so the count goes on to 50.
  EXPECT_EQ(items.back().id, "custom-103-50");
  EXPECT_EQ(items.size(), 50u);
}

TEST_F(ReleaseReadinessStorageTest, FinalVersionAndTheInsightThatDependsOnIt) {
  storage_.add_project_version(p_, "v1", "", entry("e1"), 10);
  storage_.add_project_version(p_, "v2", "", entry("e2"), 11);
  // The final version is set to e1 before the plan is added, because the insight has e1 as its
  // source and depends on that choice.
  storage_.set_project_final_analysis(p_, "e1", 11);
  add_plan_with_insight(p_, "e1", 11);
  // Reads the first project, which is the target because every change moves it to the front. The
  // plan must still exist; just its insight may be gone.
  const auto insight_kept = [&](const std::vector<TrackProject>& projects) {
    return projects[0].production_plan->musical_insight.has_value();
  };

  auto projects = storage_.set_project_final_analysis(p_, "e1", 12);
  EXPECT_EQ(readiness(projects).final_analysis_id, "e1");
  EXPECT_TRUE(insight_kept(projects));  // the insight's own source
  projects = storage_.set_project_final_analysis(p_, "e2", 13);
  EXPECT_EQ(readiness(projects).final_analysis_id, "e2");
  // The insight came from e1, so making e2 final removes it.
  EXPECT_FALSE(insight_kept(projects));
  projects = storage_.set_project_final_analysis(p_, std::nullopt, 14);
  EXPECT_FALSE(readiness(projects).final_analysis_id.has_value());
  EXPECT_EQ(projects[0].updated_at_ms, 14u);
}

TEST_F(ReleaseReadinessStorageTest, ResetClearsOnlyTheMarks) {
  storage_.add_project_version(p_, "v1", "", entry("e1"), 10);
  storage_.set_project_final_analysis(p_, "e1", 11);
  storage_.update_project_manual_item(p_, "cover-ready", true, true, 12);
  storage_.update_project_manual_item(p_, "isrc-received", true, true, 12);
  // One item is switched off, to show that the reset does not bring back defaults.
  storage_.update_project_manual_item(p_, "car-checked", false, false, 12);
  const std::string custom =
      readiness(storage_.add_project_custom_item(p_, "Own", 13)).custom_items[0].id;
  storage_.update_project_custom_item(p_, custom, "Own", true, true, 14);
  const ReleaseReadiness before = readiness(storage_.load_track_projects());

  const auto projects = storage_.reset_project_release_readiness(p_, 15);
  // Copying the earlier state and clearing the completed flags alone requires labels, switches,
  // ids and the final version to survive the reset.
  ReleaseReadiness expected = before;
  for (auto& item : expected.manual_items) {
    item.completed = false;
  }
  expected.custom_items[0].completed = false;
  EXPECT_EQ(readiness(projects), expected);
  EXPECT_EQ(readiness(projects).manual_items[11].enabled, false);  // car-checked stays off
  EXPECT_EQ(projects[0].updated_at_ms, 15u);
}

}  // namespace
}  // namespace quenbar::storage
