/*
 * Supplies the two lookups on profile enumerations: an area's name for messages and the areas an
 * intent needs.
 */
#include "core/storage/records/production/production_profile.hpp"
#include "core/json/record_text.hpp"

namespace quenbar::storage {

// These names differ from the JSON texts: VocalEditing here is "vocal-editing" in a stored
// profile.
std::string_view workflow_area_display_name(ProductionWorkflowArea area) {
  switch (area) {
    case ProductionWorkflowArea::BeatProduction:
      return "BeatProduction";
    case ProductionWorkflowArea::Arrangement:
      return "Arrangement";
    case ProductionWorkflowArea::VocalRecording:
      return "VocalRecording";
    case ProductionWorkflowArea::VocalEditing:
      return "VocalEditing";
    case ProductionWorkflowArea::Mixing:
      return "Mixing";
    case ProductionWorkflowArea::Mastering:
      return "Mastering";
    case ProductionWorkflowArea::Export:
      return "Export";
  }
  // Only a value outside the enumeration gets this empty name.
  return {};
}

// Each list names the same areas as the knowledge step rows of its intent. Change both together,
// because a step whose area has no DAW makes the plan fail.
std::span<const ProductionWorkflowArea> required_workflow_areas(ProductionProjectIntent intent) {
  using A = ProductionWorkflowArea;
  // Static, because the returned span only views the array and would dangle if it were local to
  // the call.
  static constexpr A kInstrumental[] = {A::BeatProduction, A::Arrangement, A::Mixing, A::Mastering,
                                        A::Export};
  static constexpr A kVocalTrack[] = {A::BeatProduction, A::Arrangement, A::VocalRecording,
                                      A::VocalEditing,   A::Mixing,      A::Mastering,
                                      A::Export};
  static constexpr A kRecordingMix[] = {A::VocalRecording, A::VocalEditing, A::Mixing, A::Mastering,
                                        A::Export};
  switch (intent) {
    case ProductionProjectIntent::Beat:
    case ProductionProjectIntent::Instrumental:
      return kInstrumental;
    case ProductionProjectIntent::FullVocalTrack:
    case ProductionProjectIntent::RapTrack:
      return kVocalTrack;
    case ProductionProjectIntent::RecordingMix:
      return kRecordingMix;
  }
  // An unknown intent requires no areas.
  return {};
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::ProductionProfileSnapshot);
