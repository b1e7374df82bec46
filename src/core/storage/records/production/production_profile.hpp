/*
 * Defines the profile that describes how a track is made, from its enumerations up to the
 * snapshot, and gives each type its JSON form. Every enumeration has a table of texts, which
 * json_variants hands to the JSON layer by tag; the structs nest from assignment to split to
 * snapshot, and their records nest the same way. Plans hold a copy of the snapshot and compare it
 * with the project's, so a member added here takes part in that comparison too.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

// Every enumeration's declaration order is the order the interface offers its values in.
enum class ProductionProjectIntent { Beat, Instrumental, FullVocalTrack, RapTrack, RecordingMix };
// Stages and workflow areas share some names, such as Mixing, but are separate scoped types, so
// one cannot be passed for the other.
enum class ProductionStage { Idea, Arrangement, Recording, Editing, Mixing, Mastering, Export };
enum class ProductionDawId { FlStudio, LogicPro, AbletonLive, FenderStudioPro, Other };
// A new area also needs a text in kProductionWorkflowAreas, a case in workflow_area_display_name
// and, if an intent calls for it, a place in required_workflow_areas.
enum class ProductionWorkflowArea {
  BeatProduction,
  Arrangement,
  VocalRecording,
  VocalEditing,
  Mixing,
  Mastering,
  Export,
};
enum class ProductionPluginBudget { StockOnly, FreeAllowed, PaidAllowed };
enum class ProductionExperienceLevel { Beginner, Independent, Professional };
enum class ProductionMaterialReadiness { NotYet, VocalRecordings, Stems, VocalsAndStems };

// Pairs each value with its stored text. The pairing is by name, not by number, so the enumeration
// can be reordered without touching stored profiles, but a changed text no longer matches what was
// written before.
inline constexpr json::Variant<ProductionProjectIntent> kProductionProjectIntents[] = {
    {"beat", ProductionProjectIntent::Beat},
    {"instrumental", ProductionProjectIntent::Instrumental},
    {"full-vocal-track", ProductionProjectIntent::FullVocalTrack},
    {"rap-track", ProductionProjectIntent::RapTrack},
    {"recording-mix", ProductionProjectIntent::RecordingMix},
};
// Found through the tag's type, so each enumeration needs its own overload; the reference keeps
// the array's length.
constexpr const auto& json_variants(json::Tag<ProductionProjectIntent>) {
  return kProductionProjectIntents;
}

// The texts "arrangement", "mixing", "mastering" and "export" occur in the workflow area table as
// well; the type of the member being read decides which table applies.
inline constexpr json::Variant<ProductionStage> kProductionStages[] = {
    {"idea", ProductionStage::Idea},           {"arrangement", ProductionStage::Arrangement},
    {"recording", ProductionStage::Recording}, {"editing", ProductionStage::Editing},
    {"mixing", ProductionStage::Mixing},       {"mastering", ProductionStage::Mastering},
    {"export", ProductionStage::Export},
};
constexpr const auto& json_variants(json::Tag<ProductionStage>) {
  return kProductionStages;
}

// These texts are also stored in every plan step, as its dawId, so changing one affects plans as
// well as profiles.
inline constexpr json::Variant<ProductionDawId> kProductionDawIds[] = {
    {"fl-studio", ProductionDawId::FlStudio},
    {"logic-pro", ProductionDawId::LogicPro},
    {"ableton-live", ProductionDawId::AbletonLive},
    {"fender-studio-pro", ProductionDawId::FenderStudioPro},
    {"other", ProductionDawId::Other},
};
constexpr const auto& json_variants(json::Tag<ProductionDawId>) {
  return kProductionDawIds;
}

// Plan steps store their area with these texts too. Messages use workflow_area_display_name
// instead.
inline constexpr json::Variant<ProductionWorkflowArea> kProductionWorkflowAreas[] = {
    {"beat-production", ProductionWorkflowArea::BeatProduction},
    {"arrangement", ProductionWorkflowArea::Arrangement},
    {"vocal-recording", ProductionWorkflowArea::VocalRecording},
    {"vocal-editing", ProductionWorkflowArea::VocalEditing},
    {"mixing", ProductionWorkflowArea::Mixing},
    {"mastering", ProductionWorkflowArea::Mastering},
    {"export", ProductionWorkflowArea::Export},
};
constexpr const auto& json_variants(json::Tag<ProductionWorkflowArea>) {
  return kProductionWorkflowAreas;
}

inline constexpr json::Variant<ProductionPluginBudget> kProductionPluginBudgets[] = {
    {"stock-only", ProductionPluginBudget::StockOnly},
    {"free-allowed", ProductionPluginBudget::FreeAllowed},
    {"paid-allowed", ProductionPluginBudget::PaidAllowed},
};
constexpr const auto& json_variants(json::Tag<ProductionPluginBudget>) {
  return kProductionPluginBudgets;
}

inline constexpr json::Variant<ProductionExperienceLevel> kProductionExperienceLevels[] = {
    {"beginner", ProductionExperienceLevel::Beginner},
    {"independent", ProductionExperienceLevel::Independent},
    {"professional", ProductionExperienceLevel::Professional},
};
constexpr const auto& json_variants(json::Tag<ProductionExperienceLevel>) {
  return kProductionExperienceLevels;
}

// The table follows the declaration order, as the others do; a value added to the enumeration
// needs its line here.
inline constexpr json::Variant<ProductionMaterialReadiness> kProductionMaterialReadiness[] = {
    {"not-yet", ProductionMaterialReadiness::NotYet},
    {"vocal-recordings", ProductionMaterialReadiness::VocalRecordings},
    {"stems", ProductionMaterialReadiness::Stems},
    {"vocals-and-stems", ProductionMaterialReadiness::VocalsAndStems},
};
constexpr const auto& json_variants(json::Tag<ProductionMaterialReadiness>) {
  return kProductionMaterialReadiness;
}

// The name an area has in messages ("VocalRecording").
std::string_view workflow_area_display_name(ProductionWorkflowArea area);

// The areas a split must cover for the intent, each exactly once, in declaration order.
std::span<const ProductionWorkflowArea> required_workflow_areas(ProductionProjectIntent intent);

// One DAW and the areas of the work it owns, in the order the user chose them.
struct ProductionWorkflowAssignment {
  // Other is the last value, not the first, so the default has to be spelled out: a zero value
  // would mean FlStudio.
  ProductionDawId daw_id = ProductionDawId::Other;
  // The type itself allows an empty list and duplicates.
  std::vector<ProductionWorkflowArea> areas;

  friend bool operator==(const ProductionWorkflowAssignment&,
                         const ProductionWorkflowAssignment&) = default;
};

inline auto json_record(json::Tag<ProductionWorkflowAssignment>) {
  using A = ProductionWorkflowAssignment;
  // Both keys are required, so an assignment without areas must still carry an empty list.
  return json::record("ProductionWorkflowAssignment", json::required("dawId", &A::daw_id),
                      json::required("areas", &A::areas));
}

// The first assignment is the main DAW.
struct ProductionWorkflowSplit {
  // Order has meaning beyond the main DAW: when two assignments list the same area, the plan's
  // steps take the earlier one.
  std::vector<ProductionWorkflowAssignment> assignments;

  friend bool operator==(const ProductionWorkflowSplit&, const ProductionWorkflowSplit&) = default;
};

inline auto json_record(json::Tag<ProductionWorkflowSplit>) {
  return json::record("ProductionWorkflowSplit",
                      json::required("assignments", &ProductionWorkflowSplit::assignments));
}

// How the work on one track is organised. Equality is member by member; assignments and their
// areas compare in order, so the same areas in another order make another profile.
struct ProductionProfileSnapshot {
  // The number new profiles start with. A profile that is read keeps the version it was stored
  // with, since the key is required.
  static constexpr std::uint32_t kCurrentVersion = 1;

  std::uint32_t profile_version = kCurrentVersion;
  // Decides which areas the split must cover and which steps a plan gets: Beat needs five areas,
  // FullVocalTrack all seven.
  ProductionProjectIntent project_intent = ProductionProjectIntent::Beat;
  ProductionStage production_stage = ProductionStage::Idea;
  // Starts with no assignments, so a default profile does not cover the areas its intent requires.
  ProductionWorkflowSplit workflow_split;
  // Budget, experience and readiness do not affect the expected steps, yet changing one still
  // makes a stored plan differ from the project's profile.
  ProductionPluginBudget plugin_budget = ProductionPluginBudget::StockOnly;
  ProductionExperienceLevel experience_level = ProductionExperienceLevel::Beginner;
  ProductionMaterialReadiness material_readiness = ProductionMaterialReadiness::NotYet;

  // Plan validation relies on this comparison to tell whether a plan still belongs to the
  // project's present profile.
  friend bool operator==(const ProductionProfileSnapshot&,
                         const ProductionProfileSnapshot&) = default;
};

inline auto json_record(json::Tag<ProductionProfileSnapshot>) {
  using P = ProductionProfileSnapshot;
  // All seven keys are required, so the member defaults above serve only profiles built in code
  // and never fill a gap in stored ones.
  return json::record("ProductionProfileSnapshot",
                      json::required("profileVersion", &P::profile_version),
                      json::required("projectIntent", &P::project_intent),
                      json::required("productionStage", &P::production_stage),
                      json::required("workflowSplit", &P::workflow_split),
                      json::required("pluginBudget", &P::plugin_budget),
                      json::required("experienceLevel", &P::experience_level),
                      json::required("materialReadiness", &P::material_readiness));
}

}  // namespace quenbar::storage

// Compiled once, in production_profile.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::ProductionProfileSnapshot);
