// The brief, profile and plan setters through the real command line tool.
#include <gtest/gtest.h>

#include <string>

#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/value.hpp"
#include "core/json/writer.hpp"

namespace quenbar::commands {
namespace {

using namespace invoke_support;

// Sends production profiles, plans and creative briefs to the tool as JSON text and compares what
// comes back, mostly character by character. Each test first creates a project and splices its id
// into the later arguments; member then takes one field of the first project from the list a
// command answers. The profile constant and the step builder serve both as input and as expected
// output, so the order of their keys matters. Reloading in a further run shows what really reached
// the store.
class ProjectCreativeCommandsTest : public InvokeTest {
 protected:
  ProjectCreativeCommandsTest() : InvokeTest("quenbar-project-creative") {}

  std::string create_project() const {
    // The store of a test starts without projects, so the first item of the answer is the one just
    // created.
    const Answer created = invoke("create_track_project", R"({"name":"Night Drive"})");
    return json::parse(created.text).as_array()[0].find("id")->as_string();
  }
  // The member of the first project in a list answer, as compact JSON text.
  static std::string member(const Answer& answer, const char* key) {
    // The result of find is dereferenced, so the key has to be present. A cleared field is
    // therefore expected as the text "null" and not as a missing member.
    return json::write_compact(*json::parse(answer.text).as_array()[0].find(key));
  }
};

// The keys stand in the order in which the tool writes them, because the answer is compared with
// this very text. The split gives beat-production and arrangement to fl-studio and the other three
// areas to "other".
const std::string kProfile =
    R"({"profileVersion":1,"projectIntent":"beat","productionStage":"mixing","workflowSplit":{"assignments":[{"dawId":"fl-studio","areas":["beat-production","arrangement"]},{"dawId":"other","areas":["mixing","mastering","export"]}]},"pluginBudget":"free-allowed","experienceLevel":"independent","materialReadiness":"stems"})";

// Builds fifteen steps, three for each of the five areas, in the order in which the plan must keep
// them.
std::string beat_steps() {
  const char* rows[][2] = {{"prepare-creation-session", "beat-production"},
                           {"build-core-groove", "beat-production"},
                           {"shape-musical-foundation", "beat-production"},
                           {"define-section-map", "arrangement"},
                           {"create-energy-contrast", "arrangement"},
                           {"commit-arrangement", "arrangement"},
                           {"establish-static-balance", "mixing"},
                           {"control-low-end-and-space", "mixing"},
                           {"build-mix-buses", "mixing"},
                           {"prepare-premaster", "mastering"},
                           {"control-final-dynamics", "mastering"},
                           {"verify-translation", "mastering"},
                           {"set-export-format", "export"},
                           {"render-deliverables", "export"},
                           {"verify-exported-files", "export"}};
  std::string steps = "[";
  for (const auto& row : rows) {
    const std::string area = row[1];
    // The choice has to agree with the assignments in kProfile: define-section-map lies in
    // arrangement and gets "fl-studio", build-mix-buses lies in mixing and gets "other".
    const bool first_daw = area == "beat-production" || area == "arrangement";
    // The text starts as "[" with size 1, so the first row gets no comma and every later row does.
    steps += std::string(steps.size() > 1 ? "," : "") + R"({"knowledgeId":")" + row[0] +
             R"(","workflowArea":")" + area + R"(","dawId":")" +
             (first_daw ? "fl-studio" : "other") + R"("})";
  }
  return steps + "]";
}

// The profile is stored first, and the plan then carries the same profile as its source.
TEST_F(ProjectCreativeCommandsTest, PlanIsStoredAndAnsweredInDeclaredKeyOrder) {
  const std::string id = create_project();
  const Answer profiled =
      invoke("set_project_production_profile",
             R"({"projectId":")" + id + R"(","productionProfile":)" + kProfile + "}");
  ASSERT_TRUE(profiled.ok) << profiled;
  // Equal text means that storing the profile neither reordered, added nor dropped a key.
  EXPECT_EQ(member(profiled, "productionProfile"), kProfile);

  // Keys out of order, an unknown key and no optional anchors: written back canonically.
  const std::string sent = R"({"steps":)" + beat_steps() + R"(,"note":"x","sourceProfile":)" +
                           kProfile + R"(,"knowledgeCatalogVersion":1,"planVersion":1})";
  const Answer planned = invoke("set_project_production_plan",
                                R"({"projectId":")" + id + R"(","productionPlan":)" + sent + "}");
  ASSERT_TRUE(planned.ok) << planned;
  // The versions move to the front, the unknown "note" is gone, and the two keys that were not
  // sent appear as null in their fixed places.
  EXPECT_EQ(member(planned, "productionPlan"),
            R"({"planVersion":1,"knowledgeCatalogVersion":1,"sourceProfile":)" + kProfile +
                R"(,"creativeContext":null,"steps":)" + beat_steps() +
                R"(,"musicalInsight":null})");
  // A new run has nothing but the store to read from, so this shows that the plan was saved and
  // not merely echoed.
  EXPECT_EQ(member(invoke("load_track_projects"), "productionPlan"),
            member(planned, "productionPlan"));

  // A missing key clears, like null.
  const Answer cleared = invoke("set_project_production_plan", R"({"projectId":")" + id + R"("})");
  EXPECT_EQ(member(cleared, "productionPlan"), "null");
}

// The first two records already fail while they are being read; the third can be read and breaks a
// rule of the brief.
TEST_F(ProjectCreativeCommandsTest, UnreadableRecordsAreArgumentErrors) {
  const std::string id = create_project();
  const std::string brief =
      R"({"briefVersion":1,"catalogVersion":1,"answers":{"moods":["warm"],"energy":"low","grooves":["free"],"density":"sparse","vocals":["choir"],"instruments":["pads"],"contexts":["background"]},"choices":[{"role":"Foundation","directionId":"pop"}]})";
  const Answer role = invoke("set_project_creative_brief",
                             R"({"projectId":")" + id + R"(","creativeBrief":)" + brief + "}");
  EXPECT_FALSE(role.ok);
  // Role names are matched with their case, so the capital letter makes the value unknown. Only
  // this part of the message is compared.
  EXPECT_NE(role.text.find("unknown variant `Foundation`"), std::string::npos) << role;

  std::string twice = kProfile;
  // Position 1 is just behind the opening brace, so the object names pluginBudget twice. Such a
  // record is refused; neither value wins.
  twice.insert(1, R"("pluginBudget":"stock-only",)");
  const Answer duplicate =
      invoke("set_project_production_profile",
             R"({"projectId":")" + id + R"(","productionProfile":)" + twice + "}");
  EXPECT_FALSE(duplicate.ok);
  EXPECT_NE(duplicate.text.find("duplicate field `pluginBudget`"), std::string::npos) << duplicate;

  std::string fixed = brief;
  // 10 is the length of "Foundation", so only the case changes. The brief now gets past the
  // reading and reaches the next rule, where its single choice falls short of three.
  fixed.replace(fixed.find("Foundation"), 10, "foundation");
  EXPECT_EQ(invoke("set_project_creative_brief",
                   R"({"projectId":")" + id + R"(","creativeBrief":)" + fixed + "}"),
            error("Creative brief is invalid: choices must contain exactly three roles"));
  // Neither refused brief left anything behind in the project.
  EXPECT_EQ(member(invoke("load_track_projects"), "creativeBrief"), "null");
}

}  // namespace
}  // namespace quenbar::commands
