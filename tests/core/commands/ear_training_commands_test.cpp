// The ear-training commands through the real command line tool.
#include <gtest/gtest.h>

#include <string>

#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/value.hpp"

namespace quenbar::commands {
namespace {

using namespace invoke_support;

class EarTrainingCommandsTest : public InvokeTest {
 protected:
  EarTrainingCommandsTest() : InvokeTest("quenbar-ear-training") {}
};

// The sums agree with the skills: 1 + 2 + 1 = 4 correct and 1 + 2 + 2 = 5 in total. The keys stand
// in the order in which the commands answer them, so this text serves both as input and as
// expected output.
const std::string kSession =
    R"({"completedAtMs":1700000000000,"course":"fundamentals","difficulty":"standard","correct":4,"total":5,"bySkill":[{"skill":"gain","correct":1,"total":1},{"skill":"eq","correct":2,"total":2},{"skill":"pan","correct":1,"total":2}]})";

TEST_F(EarTrainingCommandsTest, RecordLoadAndResetAnswerTheWholeProgress) {
  EXPECT_EQ(invoke("load_ear_training_progress"), ok(R"({"progressVersion":1,"sessions":[]})"));
  // Unknown keys are dropped; the keys come back in their declared order.
  const std::string shuffled =
      R"({"session":{"bySkill":[{"total":1,"correct":1,"skill":"gain"},{"skill":"eq","correct":2,"total":2},{"skill":"pan","correct":1,"total":2}],"extra":true,"total":5,"correct":4,"difficulty":"standard","course":"fundamentals","completedAtMs":1700000000000}})";
  const std::string stored = R"({"progressVersion":1,"sessions":[)" + kSession + "]}";
  EXPECT_EQ(invoke("record_ear_training_session", shuffled), ok(stored));
  // A separate load after the recording shows that the session was stored and not merely echoed;
  // the load after the reset does the same for the emptied state.
  EXPECT_EQ(invoke("load_ear_training_progress"), ok(stored));
  EXPECT_EQ(invoke("reset_ear_training_progress"), ok(R"({"progressVersion":1,"sessions":[]})"));
  EXPECT_EQ(invoke("load_ear_training_progress"), ok(R"({"progressVersion":1,"sessions":[]})"));
}

TEST_F(EarTrainingCommandsTest, RefusalsNameTheRuleOrTheArgument) {
  std::string bad = kSession;
  // The pattern is 9 characters long and first matches the session total, since the skill totals
  // are 1 and 2. A total of 4 still covers the 4 correct answers but lies just below the allowed
  // minimum.
  bad.replace(bad.find("\"total\":5"), 9, "\"total\":4");
  EXPECT_EQ(invoke("record_ear_training_session", R"({"session":)" + bad + "}"),
            error("Ear training progress is invalid: session total must be between 5 and 10"));

  // A time the page could not hold exactly.
  std::string late = kSession;
  // The new value is 2 to the power of 53, one more than the largest integer that JavaScript
  // counts as safe, 9007199254740991.
  late.replace(late.find("1700000000000"), 13, "9007199254740992");
  EXPECT_EQ(invoke("record_ear_training_session", R"({"session":)" + late + "}"),
            error("Ear training progress is invalid: completion time is out of range"));

  // The session also lacks other fields, yet the text must name the unknown course.
  const Answer unknown = invoke("record_ear_training_session",
                                R"({"session":{"completedAtMs":1,"course":"solfege"}})");
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.text.find("unknown variant `solfege`"), std::string::npos) << unknown;
  const Answer twice =
      invoke("record_ear_training_session", R"({"session":{"completedAtMs":1,"completedAtMs":2}})");
  EXPECT_FALSE(twice.ok);
  EXPECT_NE(twice.text.find("duplicate field `completedAtMs`"), std::string::npos) << twice;
  const Answer fractional =
      invoke("record_ear_training_session",
             R"({"session":)" + std::string(R"({"completedAtMs":1.5})") + "}");
  EXPECT_FALSE(fractional.ok);
  // None of the refused sessions may have left anything in the stored progress.
  EXPECT_EQ(invoke("load_ear_training_progress"), ok(R"({"progressVersion":1,"sessions":[]})"));
}

}  // namespace
}  // namespace quenbar::commands
