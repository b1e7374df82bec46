// The consistency rules of a finished ear-training session and of the stored progress.
#include "core/storage/records/ear_training/ear_training_validation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;
using Skill = EarTrainingSkillId;
// Tests the checks on a finished ear-training session and on the stored progress that holds a list
// of sessions. Two builders supply valid sessions, one for the short fundamentals course and one
// for dynamics and effects. The table changes a copy of the first and expects the message of the
// first broken rule. The other tests look at the smallest workable total of the longer course and
// at the order of the checks on stored progress. The constant here is the largest 32-bit count,
// used to push a sum over its range.
constexpr std::uint32_t kMax = 0xFFFFFFFFu;

// 7 of 9 over eq, gain, pan: a valid fundamentals session.
EarTrainingSessionRecord fundamentals() {
  // The skills add up to the session counts: 3 + 2 + 2 = 7 correct out of 3 + 3 + 3 = 9.
  return {1'700'000'000'000,
          EarTrainingCourseId::Fundamentals,
          EarTrainingDifficultyId::Standard,
          7,
          9,
          {{Skill::Eq, 3, 3}, {Skill::Gain, 2, 3}, {Skill::Pan, 2, 3}}};
}

// Gives each skill one round and the last skill the rest: with seven skills, a total of 10 is six
// times 1 plus 4. The total must be at least 7, since 6 would leave the last skill with 0 and 5
// would wrap round, the count being unsigned.
EarTrainingSessionRecord dynamics_effects(std::uint32_t total) {
  EarTrainingSessionRecord session{
      1, EarTrainingCourseId::DynamicsEffects, EarTrainingDifficultyId::Precise, 0, total, {}};
  for (Skill skill : course_skills(EarTrainingCourseId::DynamicsEffects)) {
    session.by_skill.push_back({skill, 0, 1});
  }
  session.by_skill.back().total = total - 6;
  return session;
}

std::string message(const std::string& text) {
  return StorageError::invalid_ear_training_progress(text).what();
}

TEST(EarTrainingValidationTest, FirstBrokenRuleDecides) {
  struct Case {
    const char* name;
    std::function<void(EarTrainingSessionRecord&)> change;
    std::string error;  // empty: valid
  };
  const std::string time = message("completion time must be positive");
  const std::string range = message("session total must be between 5 and 10");
  const std::string exceeds = message("session correct count exceeds total");
  const std::string course = message("skill summaries do not match the selected course");
  const std::string counts = message("skill summary counts are invalid");
  const std::string sums = message("skill summaries do not add up to the session totals");
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, ""},
      {"zero time before total", [](auto& s) { s.completed_at_ms = 0, s.total = 4; }, time},
      {"total 4", [](auto& s) { s.total = 4; }, range},
      {"total 11", [](auto& s) { s.total = 11; }, range},
      {"total 5 passes the range",
       [](auto& s) {
         s.total = 5, s.correct = 5;
         s.by_skill = {{Skill::Eq, 2, 2}, {Skill::Gain, 2, 2}, {Skill::Pan, 1, 1}};
       },
       ""},
      {"total 10 passes the range",
       [](auto& s) {
         s.total = 10, s.correct = 0;
         s.by_skill = {{Skill::Pan, 0, 4}, {Skill::Eq, 0, 3}, {Skill::Gain, 0, 3}};
       },
       ""},
      {"correct above total", [](auto& s) { s.correct = 10; }, exceeds},
      {"skills in another order", [](auto& s) { std::swap(s.by_skill[0], s.by_skill[2]); }, ""},
      {"a skill twice although the set matches",
       [](auto& s) {
         // The list is now eq, gain, pan, eq. As a set it still matches the course, so the check
         // must notice the repeat as well.
         s.by_skill.push_back({Skill::Eq, 0, 1});
       },
       course},
      {"a skill missing", [](auto& s) { s.by_skill.pop_back(); }, course},
      {"a skill of the other course", [](auto& s) { s.by_skill[2].skill = Skill::Delay; }, course},
      {"the other course", [](auto& s) { s.course = EarTrainingCourseId::DynamicsEffects; },
       course},
      {"skill total 0 even when sums match",
       [](auto& s) {
         // The totals 0 + 6 + 3 = 9 and the correct counts 0 + 2 + 2 = 4 agree with the session,
         // so the zero total is the only fault left.
         s.by_skill[0] = {Skill::Eq, 0, 0}, s.by_skill[1].total = 6, s.correct = 4;
       },
       counts},
      {"skill correct above its total", [](auto& s) { s.by_skill[1].correct = 4; }, counts},
      {"correct sum differs", [](auto& s) { s.correct = 6; }, sums},
      {"total sum differs", [](auto& s) { s.total = 10; }, sums},
      // Without saturation kMax + 3 + 3 would wrap round to 5 and match the session total.
      {"sums saturate instead of wrapping",
       [](auto& s) {
         // Correct equals total for every skill, so the earlier checks pass and the sums decide.
         s.total = 5, s.correct = 5;
         s.by_skill = {{Skill::Eq, kMax, kMax}, {Skill::Gain, 3, 3}, {Skill::Pan, 3, 3}};
       },
       sums},
  };
  for (const Case& c : cases) {
    EarTrainingSessionRecord session = fundamentals();
    c.change(session);
    EXPECT_EQ(error_of([&] { validate_ear_training_session(session); }),
              c.error.empty() ? "(no error)" : c.error)
        << c.name;
  }
}

TEST(EarTrainingValidationTest, DynamicsEffectsNeedsAtLeastSevenRounds) {
  const std::string sums = message("skill summaries do not add up to the session totals");
  // Built with 7 and lowered afterwards, because the builder cannot make a smaller session. Totals
  // of 5 and 6 are within the general range of 5 to 10, but seven skills with at least one round
  // each can never add up to them.
  EarTrainingSessionRecord five = dynamics_effects(7);
  five.total = 5;
  EarTrainingSessionRecord six = dynamics_effects(7);
  six.total = 6;
  EXPECT_EQ(error_of([&] { validate_ear_training_session(five); }), sums);
  EXPECT_EQ(error_of([&] { validate_ear_training_session(six); }), sums);
  EXPECT_EQ(error_of([&] { validate_ear_training_session(dynamics_effects(7)); }), "(no error)");
  EXPECT_EQ(error_of([&] { validate_ear_training_session(dynamics_effects(10)); }), "(no error)");
}

TEST(EarTrainingValidationTest, StoredProgressChecksVersionThenLengthThenEachSession) {
  // Progress without any session is valid.
  EarTrainingProgress progress;
  EXPECT_EQ(error_of([&] { validate_ear_training_progress(progress); }), "(no error)");
  progress.sessions.assign(kEarTrainingSessionLimit, fundamentals());
  EXPECT_EQ(error_of([&] { validate_ear_training_progress(progress); }), "(no error)");

  // From here on the faults pile up. The broken session is the last of the 24, so the check has to
  // reach the end of the list.
  progress.sessions.back().completed_at_ms = 0;
  EXPECT_EQ(error_of([&] { validate_ear_training_progress(progress); }),
            message("completion time must be positive"));
  // The 24th session still has its zero time, but the length of 25 is answered first.
  progress.sessions.push_back(fundamentals());
  EXPECT_EQ(error_of([&] { validate_ear_training_progress(progress); }),
            message("history exceeds 24 sessions"));
  // The version is answered before the two faults that are still present.
  progress.progress_version = 2;
  EXPECT_EQ(error_of([&] { validate_ear_training_progress(progress); }),
            message("unsupported progress version 2"));
}

}  // namespace
}  // namespace quenbar::storage
