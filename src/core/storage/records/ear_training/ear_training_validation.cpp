/*
 * Checks stored ear-training sessions for internal consistency and throws at the first broken
 * rule. A session passes its own range checks first, then its skill set is matched with the
 * course, and only then are the skill counts summed and compared with the session's. The progress
 * check applies the same session check to each stored session after the version and length.
 */
#include "core/storage/records/ear_training/ear_training_validation.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

// The skill rules can raise this floor: dynamics-effects has seven skills with a total of at least
// 1 each, so its sessions need at least 7.
constexpr std::uint32_t kMinSessionTotal = 5;
constexpr std::uint32_t kMaxSessionTotal = 10;

[[noreturn]] void fail(const std::string& message) {
  throw StorageError::invalid_ear_training_progress(message);
}

// Counts come from the page: a sum that would wrap must not come out equal by accident.
std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
  // Comparing with max - a detects the overflow without causing one. For a = 4294967290 and b =
  // 10, max - a is 5, so the result is 4294967295 where a plain sum would wrap to 4.
  return b > max - a ? max : a + b;
}

// Every skill of the course exactly once, in any order.
bool covers_course_once(const EarTrainingSessionRecord& session) {
  const auto skills = course_skills(session.course);
  // The size check rules out extra records of other skills, and the count below rules out repeats:
  // eq, eq, pan has the right size for fundamentals but fails on eq.
  if (session.by_skill.size() != skills.size()) {
    return false;
  }
  for (EarTrainingSkillId skill : skills) {
    const auto named =
        std::count_if(session.by_skill.begin(), session.by_skill.end(),
                      [&](const EarTrainingSkillRecord& s) { return s.skill == skill; });
    if (named != 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

void validate_ear_training_session(const EarTrainingSessionRecord& session) {
  if (session.completed_at_ms == 0) {
    fail("completion time must be positive");
  }
  if (session.total < kMinSessionTotal || session.total > kMaxSessionTotal) {
    fail("session total must be between " + std::to_string(kMinSessionTotal) + " and " +
         std::to_string(kMaxSessionTotal));
  }
  if (session.correct > session.total) {
    fail("session correct count exceeds total");
  }
  if (!covers_course_once(session)) {
    fail("skill summaries do not match the selected course");
  }
  std::uint32_t correct = 0;
  std::uint32_t total = 0;
  for (const EarTrainingSkillRecord& skill : session.by_skill) {
    // A skill with a total of 0 would not disturb the sums, so it has to be caught here.
    if (skill.total == 0 || skill.correct > skill.total) {
      fail("skill summary counts are invalid");
    }
    correct = saturating_add(correct, skill.correct);
    total = saturating_add(total, skill.total);
  }
  // A saturated sum cannot match, because the session's own counts are already known to be at most
  // 10.
  if (correct != session.correct || total != session.total) {
    fail("skill summaries do not add up to the session totals");
  }
}

void validate_ear_training_progress(const EarTrainingProgress& progress) {
  if (progress.progress_version != EarTrainingProgress::kCurrentVersion) {
    fail("unsupported progress version " + std::to_string(progress.progress_version));
  }
  if (progress.sessions.size() > kEarTrainingSessionLimit) {
    fail("history exceeds " + std::to_string(kEarTrainingSessionLimit) + " sessions");
  }
  for (const EarTrainingSessionRecord& session : progress.sessions) {
    validate_ear_training_session(session);
  }
}

}  // namespace quenbar::storage
