/*
 * Maps a course to its fixed list of skills, against which session validation compares a session's
 * summaries.
 */
#include "core/storage/records/ear_training/ear_training_progress.hpp"
#include "core/json/record_text.hpp"

namespace quenbar::storage {

std::span<const EarTrainingSkillId> course_skills(EarTrainingCourseId course) {
  using S = EarTrainingSkillId;
  // These arrays must be static: the returned span only points at them, and a local array would be
  // gone on return.
  static constexpr S kFundamentals[] = {S::Eq, S::Gain, S::Pan};
  static constexpr S kDynamicsEffects[] = {S::Filter,
                                           S::CompressionRatio,
                                           S::CompressionAttack,
                                           S::CompressionRelease,
                                           S::Distortion,
                                           S::Delay,
                                           S::Reverb};
  switch (course) {
    case EarTrainingCourseId::Fundamentals:
      return kFundamentals;
    case EarTrainingCourseId::DynamicsEffects:
      return kDynamicsEffects;
  }
  // Reached only for a value that matches neither case.
  return {};
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::EarTrainingProgress);
