/*
 * Names the three enums through the tables that also serve as their JSON variants, so a spelling
 * is changed in one place only.
 */
#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

std::string_view to_string(PitchClass value) {
  return json::variant_name(value, kPitchClasses);
}
std::string_view to_string(MusicalMode value) {
  return json::variant_name(value, kMusicalModes);
}
std::string_view to_string(LoopInspectionStatus value) {
  return json::variant_name(value, kLoopStatuses);
}

}  // namespace quenbar::audio::musical_inspector
