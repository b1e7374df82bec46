// Setting a project's brief, profile and plan, and the stored document's checks of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/records/production/production_plan_validation.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;
using testing::TempDir;
using Role = CreativeRecommendationRole;
namespace fs = std::filesystem;

// Answers and choices that the store accepts. The Foundation pair, trap-drill with uk-drill, is
// repeated in the creative context of plan(); change one without the other and the store refuses
// the plan.
CreativeBriefDraft brief() {
  CreativeBriefDraft b;
  b.answers = {{"dark", "tense"}, "high", {"half-time"}, "sparse", {"rap"}, {"808"}, {"club"}};
  b.choices = {{Role::Foundation, "trap-drill", "uk-drill"},
               {Role::Influence, "techno", std::nullopt},
               {Role::Experiment, "ambient-cinematic", std::nullopt}};
  return b;
}

// Two DAW assignments, the most a workflow may hold. The second needs at least two areas, because
// a test below swaps its first two to get a profile that differs only in order.
ProductionProfileSnapshot profile() {
  ProductionProfileSnapshot p;
  p.project_intent = ProductionProjectIntent::RecordingMix;
  p.workflow_split.assignments = {
      {ProductionDawId::LogicPro,
       {ProductionWorkflowArea::VocalRecording, ProductionWorkflowArea::VocalEditing}},
      {ProductionDawId::AbletonLive,
       {ProductionWorkflowArea::Mixing, ProductionWorkflowArea::Mastering,
        ProductionWorkflowArea::Export}}};
  return p;
}

// A plan that fits a project holding brief() and profile(). The source profile is set first
// because the steps are worked out from the plan as filled so far, and a plan whose source profile
// differs from the project's is refused.
ProductionPlanSnapshot plan() {
  ProductionPlanSnapshot p;
  p.source_profile = profile();
  p.steps = expected_production_plan_steps(p);
  p.creative_context = ProductionPlanCreativeContext{1, 1, "trap-drill", "uk-drill"};
  return p;
}

// Each test starts from a fresh store in its own folder. The plan is set last in the setup, since
// it is checked against the stored brief and profile, and a later change to either would clear it.
class ProjectCreativeStorageTest : public ::testing::Test {
 protected:
  // Two projects; `id_` (created first) holds a brief, a profile and a plan.
  void SetUp() override {
    // The returned list has the latest project first, so front() is the one just created.
    id_ = storage_.create_track_project("Night Drive", 100).front().id;
    other_ = storage_.create_track_project("Other", 200).front().id;
    storage_.set_project_creative_brief(id_, brief(), 110);
    storage_.set_project_production_profile(id_, profile(), 120);
    storage_.set_project_production_plan(id_, plan(), 130);
  }

  // Finds the project by id, because its place in the list moves with its time stamp. The result
  // refers into the caller's list, so that list must outlive it; a returned list is therefore kept
  // in a variable before it is passed here.
  const TrackProject& project(const std::vector<TrackProject>& list) const {
    for (const TrackProject& p : list) {
      if (p.id == id_) {
        return p;
      }
    }
    throw std::logic_error("project is gone");
  }

  TempDir temp_;
  // Declared after temp_ because members are initialized in declaration order and this one needs
  // the folder's path.
  JsonStorage storage_{temp_.path(), real_file_system()};
  std::string id_;
  std::string other_;
};

TEST_F(ProjectCreativeStorageTest, AnEqualBriefOrProfileKeepsThePlanAndStillStamps) {
  // brief() builds a new object each time, so equality is by value. The stamp 300 passes the other
  // project's 200, which moves this project from second place to first.
  auto list = storage_.set_project_creative_brief(id_, brief(), 300);
  EXPECT_EQ(list.front().id, id_) << "stamped and sorted first";
  EXPECT_EQ(project(list).updated_at_ms, 300u);
  EXPECT_TRUE(project(list).production_plan.has_value());
  list = storage_.set_project_production_profile(id_, profile(), 310);
  EXPECT_EQ(project(list).updated_at_ms, 310u);
  EXPECT_EQ(project(list).production_plan, plan());
}

TEST_F(ProjectCreativeStorageTest, AnyChangeOfBriefOrProfileClearsThePlan) {
  struct Case {
    const char* name;
    std::function<std::vector<TrackProject>(const JsonStorage&, const std::string&)> set;
  };
  const std::vector<Case> cases = {
      {"moods in another order",
       [](const JsonStorage& s, const std::string& id) {
         CreativeBriefDraft b = brief();
         // The same two moods, now tense before dark. Order is part of the comparison, so this
         // counts as a change.
         std::swap(b.answers.moods[0], b.answers.moods[1]);
         return s.set_project_creative_brief(id, b, 400);
       }},
      {"brief cleared",
       [](const JsonStorage& s, const std::string& id) {
         return s.set_project_creative_brief(id, std::nullopt, 400);
       }},
      {"areas in another order",
       [](const JsonStorage& s, const std::string& id) {
         ProductionProfileSnapshot p = profile();
         // Mixing and Mastering trade places within the second DAW's assignment; the profile is
         // still accepted, but it no longer equals the stored one.
         std::swap(p.workflow_split.assignments[1].areas[0],
                   p.workflow_split.assignments[1].areas[1]);
         return s.set_project_production_profile(id, p, 400);
       }},
      {"profile cleared",
       [](const JsonStorage& s, const std::string& id) {
         return s.set_project_production_profile(id, std::nullopt, 400);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case leaves the project without a plan, and two of them without a brief or profile, so
    // all three are put back first. The plan goes last, or restoring the others could clear it.
    storage_.set_project_creative_brief(id_, brief(), 300);
    storage_.set_project_production_profile(id_, profile(), 300);
    storage_.set_project_production_plan(id_, plan(), 300);
    const auto list = c.set(storage_, id_);
    EXPECT_FALSE(project(list).production_plan.has_value());
    EXPECT_EQ(project(list).updated_at_ms, 400u);
  }
}

TEST_F(ProjectCreativeStorageTest, ClearingAnAbsentBriefKeepsThePlanOfAProjectWithout) {
  ProductionPlanSnapshot no_context = plan();
  // A creative context has to match the project's brief, so a plan for a project without one
  // carries none.
  no_context.creative_context.reset();
  // This first clearing is a real change and drops the plan from the setup, which is why a new one
  // is stored next. The clearing at 320 goes from no brief to no brief: the plan stays and only
  // the stamp moves.
  storage_.set_project_creative_brief(id_, std::nullopt, 300);
  storage_.set_project_production_plan(id_, no_context, 310);
  const auto list = storage_.set_project_creative_brief(id_, std::nullopt, 320);
  EXPECT_EQ(project(list).production_plan, no_context);
  EXPECT_EQ(project(list).updated_at_ms, 320u);
}

TEST_F(ProjectCreativeStorageTest, RefusalsWriteNothingAndComeInTheirOrder) {
  const auto before = testing::read_file(storage_.main_path());
  CreativeBriefDraft bad_brief = brief();
  bad_brief.brief_version = 2;
  ProductionProfileSnapshot bad_profile = profile();
  bad_profile.workflow_split.assignments.clear();
  // Brief and profile are checked before the project is looked for; the plan after.
  EXPECT_EQ(error_of([&] { storage_.set_project_creative_brief("project-x", bad_brief, 500); }),
            "Creative brief is invalid: unsupported brief version 2");
  EXPECT_EQ(
      error_of([&] { storage_.set_project_production_profile("project-x", bad_profile, 500); }),
      "Production profile is invalid: workflow must contain one or two DAW assignments");
  ProductionPlanSnapshot bad_plan = plan();
  bad_plan.plan_version = 2;
  // Both the id and the plan are wrong here, and the error names the id. The same plan given to a
  // real project then reaches the check of its version.
  EXPECT_EQ(error_of([&] { storage_.set_project_production_plan("project-x", bad_plan, 500); }),
            "Track project was not found: project-x");
  EXPECT_EQ(error_of([&] { storage_.set_project_production_plan(id_, bad_plan, 500); }),
            "Production plan is invalid: unsupported plan version 2");
  // The other project has no brief and no profile.
  EXPECT_EQ(error_of([&] { storage_.set_project_production_plan(other_, plan(), 500); }),
            "Production plan is invalid: source profile does not match the project profile");
  EXPECT_EQ(testing::read_file(storage_.main_path()), before);

  // No plan needs no check.
  const auto list = storage_.set_project_production_plan(other_, std::nullopt, 500);
  EXPECT_EQ(list.front().id, other_);
}

// Where a case damages two records, the expected error names the one checked first, which pins the
// order of the checks. The same error must come from saving the document and from loading it.
TEST_F(ProjectCreativeStorageTest, AStoredInvalidRecordRefusesTheWholeDocument) {
  struct Case {
    const char* name;
    std::function<void(AppStorageData&)> damage;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"brief before profile",
       [](AppStorageData& d) {
         d.track_projects[1].creative_brief->answers.energy = "loud";
         d.track_projects[1].production_profile->profile_version = 3;
       },
       "Creative brief is invalid: energy contains an unknown value: loud"},
      {"profile before plan",
       [](AppStorageData& d) { d.track_projects[1].production_profile->profile_version = 3; },
       "Production profile is invalid: unsupported profile version 3"},
      {"plan against the project",
       [](AppStorageData& d) {
         // The brief stays valid, as a choice may lack a subgenre, but the plan's context still
         // names uk-drill, so only the comparison between the two fails.
         d.track_projects[1].creative_brief->choices[0].subgenre_id.reset();
       },
       "Production plan is invalid: creative context does not match the project Direction"},
      {"ear training before projects",
       [](AppStorageData& d) {
         d.ear_training_progress.progress_version = 0;
         d.track_projects[1].production_profile->profile_version = 3;
       },
       "Ear training progress is invalid: unsupported progress version 0"},
  };
  const AppStorageData good = storage_.load();
  // The setup last stamped this project at 130 and the other was created at 200, so it is second;
  // the cases rely on index 1.
  ASSERT_EQ(good.track_projects[1].id, id_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppStorageData damaged = good;
    c.damage(damaged);
    EXPECT_EQ(error_of([&] { storage_.save(damaged); }), c.error);
    // The save above refused the document, so its text is written straight to the main file;
    // serializing does not run these checks.
    testing::write_file(storage_.main_path(), serialize_storage_data(damaged));
    // With a readable backup from the setup still there, load could answer from it instead of
    // reporting the error. In later cases the backup is already gone, and removing an absent file
    // is not an error.
    fs::remove(storage_.backup_path());
    EXPECT_EQ(error_of([&] { storage_.load(); }), c.error);
  }
}

}  // namespace
}  // namespace quenbar::storage
