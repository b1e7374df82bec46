// The knowledge step table, the expected steps of a profile and the plan's rules in order.
#include "core/storage/records/production/production_plan_validation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/records/production/knowledge_steps.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;
using A = ProductionWorkflowArea;
using Daw = ProductionDawId;
using Intent = ProductionProjectIntent;

// Copies the knowledge ids in row order, so that a comparison checks the order of the steps too.
std::vector<std::string> ids(const std::vector<KnowledgeStepRow>& rows) {
  std::vector<std::string> out;
  for (const KnowledgeStepRow& row : rows) {
    out.emplace_back(row.knowledge_id);
  }
  return out;
}

// Gives one DAW the areas that the intent requires, in their required order, so the profile leaves
// no area unassigned.
ProductionProfileSnapshot one_daw(Intent intent, Daw daw) {
  ProductionProfileSnapshot p;
  p.project_intent = intent;
  const auto areas = required_workflow_areas(intent);
  p.workflow_split.assignments = {{daw, {areas.begin(), areas.end()}}};
  return p;
}

// rap-track: FL Studio makes the beat and records, Ableton Live mixes, masters and exports.
ProductionProfileSnapshot rap_split() {
  ProductionProfileSnapshot p;
  p.project_intent = Intent::RapTrack;
  // The order of areas within an assignment matters, because profiles are compared with it. A test
  // below swaps two of them and expects a mismatch.
  p.workflow_split.assignments = {
      {Daw::FlStudio, {A::BeatProduction, A::Arrangement, A::VocalRecording, A::VocalEditing}},
      {Daw::AbletonLive, {A::Mixing, A::Mastering, A::Export}}};
  return p;
}

// The steps are derived from the plan itself, so the source profile has to be set first.
ProductionPlanSnapshot plan_for(const ProductionProfileSnapshot& profile) {
  ProductionPlanSnapshot plan;
  plan.source_profile = profile;
  plan.steps = expected_production_plan_steps(plan);
  return plan;
}

// Builds the expected text through the same error factory as the code under test, so the cases
// state just the part after the common prefix.
std::string invalid(const std::string& message) {
  return StorageError::invalid_production_plan(message).what();
}

TEST(KnowledgeStepsTest, EachIntentTakesItsRowsInTableOrder) {
  // The intents select from these rows: beat and instrumental take 15, the two vocal intents all
  // 27, and recording and mixing 21.
  ASSERT_EQ(knowledge_step_table().size(), 27u);
  const auto beat = knowledge_steps(Intent::Beat);
  EXPECT_EQ(beat.size(), 15u);
  EXPECT_EQ(ids(knowledge_steps(Intent::Instrumental)), ids(beat));
  EXPECT_EQ(ids(beat),
            (std::vector<std::string>{
                "prepare-creation-session", "build-core-groove", "shape-musical-foundation",
                "define-section-map", "create-energy-contrast", "commit-arrangement",
                "establish-static-balance", "control-low-end-and-space", "build-mix-buses",
                "prepare-premaster", "control-final-dynamics", "verify-translation",
                "set-export-format", "render-deliverables", "verify-exported-files"}));
  const auto vocal = knowledge_steps(Intent::FullVocalTrack);
  EXPECT_EQ(vocal.size(), 27u);
  EXPECT_EQ(ids(knowledge_steps(Intent::RapTrack)), ids(vocal));
  const auto recording = knowledge_steps(Intent::RecordingMix);
  // Must stop the test on failure, because the row at index 15 is read below.
  ASSERT_EQ(recording.size(), 21u);
  EXPECT_EQ(recording.front().knowledge_id, "prepare-recording-session");
  // The last six rows, index 15 to 20, begin here. They are the same mastering and export steps
  // that end the beat list.
  EXPECT_EQ(recording[15].knowledge_id, "prepare-premaster");
  EXPECT_EQ(recording.back().knowledge_id, "verify-exported-files");
  // Every row's area is one the intent requires, so a valid profile owns all of them.
  for (Intent intent : {Intent::Beat, Intent::RapTrack, Intent::RecordingMix}) {
    const auto required = required_workflow_areas(intent);
    for (const KnowledgeStepRow& row : knowledge_steps(intent)) {
      EXPECT_NE(std::find(required.begin(), required.end(), row.area), required.end())
          << row.knowledge_id;
    }
  }
}

TEST(KnowledgeStepsTest, ExpectedStepsBindEachAreaToItsDaw) {
  // With a single DAW, the steps must all name it, whatever their area.
  const auto beat = plan_for(one_daw(Intent::Beat, Daw::LogicPro)).steps;
  ASSERT_EQ(beat.size(), 15u);
  for (const auto& step : beat) {
    EXPECT_EQ(step.daw_id, Daw::LogicPro);
  }
  const auto rap = plan_for(rap_split()).steps;
  ASSERT_EQ(rap.size(), 27u);
  for (std::size_t i = 0; i < rap.size(); ++i) {
    // The first 12 steps belong to the areas FL Studio holds. From index 12 on come mixing,
    // mastering and export, 15 steps for Ableton Live.
    EXPECT_EQ(rap[i].daw_id, i < 12 ? Daw::FlStudio : Daw::AbletonLive) << i;
  }
  // The first step after the change of DAW, checked with its area and id as well.
  EXPECT_EQ(rap[12],
            (ProductionPlanStepSnapshot{"establish-static-balance", A::Mixing, Daw::AbletonLive}));
  ProductionPlanSnapshot uncovered;
  uncovered.source_profile = rap_split();
  // Index 2 of the first assignment is VocalRecording. With that area unassigned, building the
  // steps throws instead of producing a step without a DAW.
  uncovered.source_profile.workflow_split.assignments[0].areas.erase(
      uncovered.source_profile.workflow_split.assignments[0].areas.begin() + 2);
  EXPECT_EQ(error_of([&] { expected_production_plan_steps(uncovered); }),
            invalid("workflow area VocalRecording has no DAW assignment"));
}

// Holds a project with a profile, a brief and two analysed versions, together with a plan that
// fits it. Tests break one part of the plan or of the project view and look at the resulting
// error.
class PlanValidationTest : public ::testing::Test {
 protected:
  PlanValidationTest() {
    profile_ = rap_split();
    // The foundation is the choice that the plan's creative context has to repeat, both direction
    // and subgenre. The other two roles are there to be rejected.
    brief_.choices = {{CreativeRecommendationRole::Foundation, "trap-drill", "uk-drill"},
                      {CreativeRecommendationRole::Influence, "pop", std::nullopt},
                      {CreativeRecommendationRole::Experiment, "techno", std::nullopt}};
    final_entry_ = testing::sample_entry();
    final_entry_.id = "analysis-final";
    // Both entries carry the same measurements and differ in id, so a case that names the older
    // one fails for the link and not for its content.
    older_entry_ = testing::sample_entry();
    older_entry_.id = "analysis-older";
    final_id_ = final_entry_.id;
  }

  // Points at the fixture's members instead of copying them, so a view sees later changes to them
  // and must not outlive the fixture. The final entry comes last, which lets a case remove it with
  // pop_back.
  PlanProjectView view() const {
    return {&profile_, &brief_, {&older_entry_, &final_entry_}, &final_id_};
  }

  // A plan with both anchors that passes every rule.
  ProductionPlanSnapshot full_plan() const {
    // Starts from the fixture's own profile, so the source profile equals the one in view(). The
    // two anchors then repeat the brief's foundation and the final entry's id.
    ProductionPlanSnapshot plan = plan_for(profile_);
    plan.creative_context = ProductionPlanCreativeContext{1, 1, "trap-drill", "uk-drill"};
    plan.musical_insight =
        MusicalInsightSelection{"analysis-final", MusicalStyleCueId::DenseMotion};
    return plan;
  }

  ProductionProfileSnapshot profile_;
  CreativeBriefDraft brief_;
  AnalysisHistoryEntry final_entry_;
  AnalysisHistoryEntry older_entry_;
  std::string final_id_;
};

// Pins the order of the checks as well as their messages. Where a plan breaks more than one rule,
// the error must be that of the rule checked first.
TEST_F(PlanValidationTest, FirstBrokenRuleDecides) {
  struct Case {
    const char* name;
    // Receives the plan and the project view, as a rule can be broken from either side.
    std::function<void(ProductionPlanSnapshot&, PlanProjectView&)> change;
    std::string error;  // empty: valid
  };
  const std::string mismatch = invalid("source profile does not match the project profile");
  const std::string steps = invalid("steps do not match the source profile and knowledge catalog");
  const std::string direction = invalid("creative context does not match the project Direction");
  const std::string context_subgenre =
      invalid("creative context subgenre ID has an invalid format");
  const std::string insight_id = invalid("musical insight contains an invalid history entry ID");
  const std::string not_final =
      invalid("musical insight is not linked to the final checked version");
  const std::string unmeasured = invalid("musical insight source has no measured profile");
  // Static, so the lambdas in the table can use both values without capturing them. The intent
  // matches the fixture's profile and just the DAW differs.
  static const ProductionProfileSnapshot kOther = one_daw(Intent::RapTrack, Daw::Other);
  static const std::string kOtherId = "analysis-older";
  // Some cases break two rules on purpose. Two steps together with profile version 9 report the
  // step count, so that check precedes the profile's. "UK-drill" would also differ from the brief,
  // but its format is reported first. An insight id padded with a space and a tab is accepted,
  // while one that is blank or has 257 characters is refused before it is compared with the final
  // version.
  const std::vector<Case> cases = {
      {"valid", [](auto&, auto&) {}, ""},
      {"plan version", [](auto& p, auto&) { p.plan_version = 3; },
       invalid("unsupported plan version 3")},
      {"catalog version", [](auto& p, auto&) { p.knowledge_catalog_version = 0; },
       invalid("unsupported knowledge catalog version 0")},
      {"two steps before anything about the profile",
       [](auto& p, auto&) { p.steps.resize(2), p.source_profile.profile_version = 9; },
       invalid("steps must contain 3-48 entries")},
      {"49 steps", [](auto& p, auto&) { p.steps.resize(49, p.steps[0]); },
       invalid("steps must contain 3-48 entries")},
      {"invalid source profile carries both prefixes",
       [](auto& p, auto&) { p.source_profile.profile_version = 2; },
       invalid("Production profile is invalid: unsupported profile version 2")},
      {"project without a profile", [](auto&, auto& v) { v.profile = nullptr; }, mismatch},
      {"project profile with areas in another order",
       [](auto&, auto& v) {
         // Static because the view keeps a pointer to it after the lambda has returned.
         static ProductionProfileSnapshot reordered = rap_split();
         // Mixing and Mastering trade places. The DAW still holds the same areas, yet the profiles
         // no longer count as equal.
         std::swap(reordered.workflow_split.assignments[1].areas[0],
                   reordered.workflow_split.assignments[1].areas[1]);
         v.profile = &reordered;
       },
       mismatch},
      {"steps reordered", [](auto& p, auto&) { std::swap(p.steps[3], p.steps[4]); }, steps},
      {"one step's DAW changed", [](auto& p, auto&) { p.steps[20].daw_id = Daw::LogicPro; }, steps},
      {"steps of another split",
       [](auto& p, auto&) {
         // Steps with the same ids and areas as the plan's, but bound to another DAW, so matching
         // ids alone cannot pass.
         ProductionPlanSnapshot other;
         other.source_profile = kOther;
         p.steps = expected_production_plan_steps(other);
       },
       steps},
      {"context versions", [](auto& p, auto&) { p.creative_context->catalog_version = 2; },
       invalid("creative context uses an unsupported version")},
      {"context direction", [](auto& p, auto&) { p.creative_context->direction_id = "jazz"; },
       invalid("creative context contains an unknown direction")},
      {"upper-case context subgenre: the format, not the brief",
       [](auto& p, auto&) { p.creative_context->subgenre_id = "UK-drill"; }, context_subgenre},
      {"empty context subgenre", [](auto& p, auto&) { p.creative_context->subgenre_id = ""; },
       context_subgenre},
      {"context on a project without a brief", [](auto&, auto& v) { v.brief = nullptr; },
       direction},
      {"no context on a project without a brief",
       [](auto& p, auto& v) { p.creative_context.reset(), v.brief = nullptr; }, ""},
      {"context names the influence",
       [](auto& p, auto&) {
         // "pop" is a known direction and is in the brief, but as the influence. The context must
         // name the foundation.
         p.creative_context = {1, 1, "pop", std::nullopt};
       },
       direction},
      {"context without the foundation's subgenre",
       [](auto& p, auto&) { p.creative_context->subgenre_id.reset(); }, direction},
      {"insight id padded with spaces",
       [](auto& p, auto&) { p.musical_insight->source_history_entry_id = " analysis-final\t"; },
       ""},
      {"blank insight id", [](auto& p, auto&) { p.musical_insight->source_history_entry_id = " "; },
       insight_id},
      {"insight id of 257 characters",
       [](auto& p, auto&) { p.musical_insight->source_history_entry_id = std::string(257, 'x'); },
       insight_id},
      {"no final analysis", [](auto&, auto& v) { v.final_analysis_id = nullptr; }, not_final},
      {"insight names an older version",
       [](auto& p, auto&) { p.musical_insight->source_history_entry_id = kOtherId; }, not_final},
      {"final version not among the versions", [](auto&, auto& v) { v.version_entries.pop_back(); },
       unmeasured},
  };
  for (const Case& c : cases) {
    // Each case gets a new plan and view, so earlier changes do not carry over.
    ProductionPlanSnapshot plan = full_plan();
    PlanProjectView project = view();
    c.change(plan, project);
    // error_of returns "(no error)" when nothing is thrown, which an empty error in the table
    // stands for.
    EXPECT_EQ(error_of([&] { validate_production_plan(plan, project); }),
              c.error.empty() ? "(no error)" : c.error)
        << c.name;
  }
}

// Either profile is enough to support an insight. The parts are removed one after another, and the
// view taken for each check sees the current state of the final entry.
TEST_F(PlanValidationTest, InsightNeedsAnEnergyOrTransientProfile) {
  const ProductionPlanSnapshot plan = full_plan();
  // Refers into the final entry, so the resets below change what view() points at. The plan names
  // the entry by id and stays as it is.
  auto& musical = *final_entry_.analysis.musical_analysis;
  musical.energy_profile.reset();
  // The transient profile is still there and carries the insight alone.
  EXPECT_EQ(error_of([&] { validate_production_plan(plan, view()); }), "(no error)");
  musical.transient_profile.reset();
  EXPECT_EQ(error_of([&] { validate_production_plan(plan, view()); }),
            invalid("musical insight source has no measured profile"));
  // An entry with no musical analysis at all gives the same error as one whose two profiles are
  // missing. The reference above must not be used from here on.
  final_entry_.analysis.musical_analysis.reset();
  EXPECT_EQ(error_of([&] { validate_production_plan(plan, view()); }),
            invalid("musical insight source has no measured profile"));
}

TEST_F(PlanValidationTest, RecordWritesDeclaredOrderWithAbsentAnchorsAsNull) {
  // A plan from plan_for has neither a creative context nor an insight, so both are absent in the
  // text.
  ProductionPlanSnapshot plan = plan_for(one_daw(Intent::Beat, Daw::Other));
  const std::string written = json::write_compact(json::write(plan));
  EXPECT_TRUE(written.starts_with(
      R"({"planVersion":1,"knowledgeCatalogVersion":1,"sourceProfile":{"profileVersion":1,)"))
      << written;
  // The context is written as null in its declared place before the steps. Areas and DAWs appear
  // as lower-case names such as "beat-production", not as numbers.
  EXPECT_NE(
      written.find(
          R"(,"creativeContext":null,"steps":[{"knowledgeId":"prepare-creation-session","workflowArea":"beat-production","dawId":"other"},)"),
      std::string::npos)
      << written;
  EXPECT_TRUE(written.ends_with(R"(],"musicalInsight":null})")) << written;
  // The nulls must read back as absent anchors for the plans to be equal.
  EXPECT_EQ(json::read<ProductionPlanSnapshot>(json::parse(written)), plan);
}

}  // namespace
}  // namespace quenbar::storage
