/*
 * Models the ear-training history as nested plain structs: progress holds sessions, and a session
 * holds its per-skill records. Next to each struct a json_record function ties fields to JSON
 * keys, and next to each enum a table ties values to their JSON text, both selected by a json::Tag
 * argument. The structs do not enforce counts, length or version themselves; separate validation
 * functions do.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

enum class EarTrainingSkillId {
  Eq,
  Gain,
  Pan,
  Filter,
  CompressionRatio,
  CompressionAttack,
  CompressionRelease,
  Distortion,
  Delay,
  Reverb,
};

// A new course also needs a name in kEarTrainingCourses and a case in course_skills. Without that
// case its skill list is empty, and no session of it could reach the required total.
enum class EarTrainingCourseId { Fundamentals, DynamicsEffects };

enum class EarTrainingDifficultyId { Starter, Standard, Precise };

// The text in each row is the JSON form, so changing it changes the storage format, while
// reordering the enumerators does not.
inline constexpr json::Variant<EarTrainingSkillId> kEarTrainingSkills[] = {
    {"eq", EarTrainingSkillId::Eq},
    {"gain", EarTrainingSkillId::Gain},
    {"pan", EarTrainingSkillId::Pan},
    {"filter", EarTrainingSkillId::Filter},
    {"compression-ratio", EarTrainingSkillId::CompressionRatio},
    {"compression-attack", EarTrainingSkillId::CompressionAttack},
    {"compression-release", EarTrainingSkillId::CompressionRelease},
    {"distortion", EarTrainingSkillId::Distortion},
    {"delay", EarTrainingSkillId::Delay},
    {"reverb", EarTrainingSkillId::Reverb},
};
constexpr const auto& json_variants(json::Tag<EarTrainingSkillId>) {
  return kEarTrainingSkills;
}

inline constexpr json::Variant<EarTrainingCourseId> kEarTrainingCourses[] = {
    {"fundamentals", EarTrainingCourseId::Fundamentals},
    {"dynamics-effects", EarTrainingCourseId::DynamicsEffects},
};
constexpr const auto& json_variants(json::Tag<EarTrainingCourseId>) {
  return kEarTrainingCourses;
}

inline constexpr json::Variant<EarTrainingDifficultyId> kEarTrainingDifficulties[] = {
    {"starter", EarTrainingDifficultyId::Starter},
    {"standard", EarTrainingDifficultyId::Standard},
    {"precise", EarTrainingDifficultyId::Precise},
};
constexpr const auto& json_variants(json::Tag<EarTrainingDifficultyId>) {
  return kEarTrainingDifficulties;
}

// The skills a course trains; a session summarises each of them exactly once.
std::span<const EarTrainingSkillId> course_skills(EarTrainingCourseId course);

// One skill's share of a finished session.
struct EarTrainingSkillRecord {
  EarTrainingSkillId skill = EarTrainingSkillId::Eq;
  // Validation wants total to be at least 1 and correct no greater than total, so a record left at
  // these defaults is not valid.
  std::uint32_t correct = 0;
  std::uint32_t total = 0;

  friend bool operator==(const EarTrainingSkillRecord&, const EarTrainingSkillRecord&) = default;
};

inline auto json_record(json::Tag<EarTrainingSkillRecord>) {
  using S = EarTrainingSkillRecord;
  return json::record("EarTrainingSkillRecord", json::required("skill", &S::skill),
                      json::required("correct", &S::correct), json::required("total", &S::total));
}

// A finished session as the interface counted it; the core only checks that it adds up.
struct EarTrainingSessionRecord {
  // The default 0 is rejected by validation, so whoever builds a session must set it.
  std::uint64_t completed_at_ms = 0;
  EarTrainingCourseId course = EarTrainingCourseId::Fundamentals;
  EarTrainingDifficultyId difficulty = EarTrainingDifficultyId::Starter;
  // Both counts must equal the sums over by_skill. For example, eq 2 of 3, gain 1 of 1 and pan 0
  // of 1 require correct 3 and total 5.
  std::uint32_t correct = 0;
  std::uint32_t total = 0;
  // Validation accepts the records in any order, but equality compares them position by position,
  // so the same records reordered make a different session.
  std::vector<EarTrainingSkillRecord> by_skill;

  friend bool operator==(const EarTrainingSessionRecord&,
                         const EarTrainingSessionRecord&) = default;
};

inline auto json_record(json::Tag<EarTrainingSessionRecord>) {
  using S = EarTrainingSessionRecord;
  return json::record(
      "EarTrainingSessionRecord", json::required("completedAtMs", &S::completed_at_ms),
      json::required("course", &S::course), json::required("difficulty", &S::difficulty),
      json::required("correct", &S::correct), json::required("total", &S::total),
      json::required("bySkill", &S::by_skill));
}

// The ear-training history, the last member of the stored document: finished sessions,
// oldest first, at most kEarTrainingSessionLimit of them.
struct EarTrainingProgress {
  // Validation accepts this version alone, so raising it makes documents that carry the earlier
  // number fail unless they are converted first.
  static constexpr std::uint32_t kCurrentVersion = 1;

  std::uint32_t progress_version = kCurrentVersion;
  std::vector<EarTrainingSessionRecord> sessions;

  friend bool operator==(const EarTrainingProgress&, const EarTrainingProgress&) = default;
};

// Validation refuses a longer list and does not trim it, so room has to be made before a session
// is added to a full history.
inline constexpr std::size_t kEarTrainingSessionLimit = 24;

// An absent progressVersion reads as 1, absent sessions as none.
inline auto json_record(json::Tag<EarTrainingProgress>) {
  // With both members defaulted, an empty object reads as a valid history without sessions.
  return json::record("EarTrainingProgress",
                      json::defaulted("progressVersion", &EarTrainingProgress::progress_version),
                      json::defaulted("sessions", &EarTrainingProgress::sessions));
}

}  // namespace quenbar::storage

// Compiled once, in ear_training_progress.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::EarTrainingProgress);
