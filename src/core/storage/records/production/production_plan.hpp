/*
 * Defines a project's track plan as stored data, together with its JSON form. A plan keeps a full
 * copy of the profile it was built from and the steps that follow from it, plus two optional
 * anchors: one to the creative brief and one to a checked version. Nothing here enforces that
 * these parts agree; validate_production_plan does, by comparing them with the project and the
 * knowledge step table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "core/storage/records/production/production_profile.hpp"

namespace quenbar::storage {

// The cue is stored by its text in the table below, so reordering these values leaves stored plans
// readable, while changing a text does not.
enum class MusicalStyleCueId {
  SteadyEnergy,
  SectionContrast,
  SparseAccents,
  BalancedPulse,
  DenseMotion
};

inline constexpr json::Variant<MusicalStyleCueId> kMusicalStyleCueIds[] = {
    {"steady-energy", MusicalStyleCueId::SteadyEnergy},
    {"section-contrast", MusicalStyleCueId::SectionContrast},
    {"sparse-accents", MusicalStyleCueId::SparseAccents},
    {"balanced-pulse", MusicalStyleCueId::BalancedPulse},
    {"dense-motion", MusicalStyleCueId::DenseMotion},
};
// Returning the array by reference keeps its length in the type.
constexpr const auto& json_variants(json::Tag<MusicalStyleCueId>) {
  return kMusicalStyleCueIds;
}

// The creative anchor of a plan: the project brief's foundation choice when it was built.
struct ProductionPlanCreativeContext {
  // Validation compares both versions with the current ones of CreativeBriefDraft, so these
  // defaults must move with those constants.
  std::uint32_t brief_version = 1;
  std::uint32_t catalog_version = 1;
  std::string direction_id;
  // Empty when the foundation choice names no subgenre.
  std::optional<std::string> subgenre_id;

  friend bool operator==(const ProductionPlanCreativeContext&,
                         const ProductionPlanCreativeContext&) = default;
};

inline auto json_record(json::Tag<ProductionPlanCreativeContext>) {
  using C = ProductionPlanCreativeContext;
  // Only the optional key at the end is marked array_omissible.
  return json::record("ProductionPlanCreativeContext",
                      json::required("briefVersion", &C::brief_version),
                      json::required("catalogVersion", &C::catalog_version),
                      json::required("directionId", &C::direction_id),
                      json::optional("subgenreId", &C::subgenre_id).array_omissible());
}

// One step bound to its DAW. The area repeats what the table says for the id, and validation
// compares all three members, so neither can drift from the table or the profile.
struct ProductionPlanStepSnapshot {
  std::string knowledge_id;
  ProductionWorkflowArea workflow_area = ProductionWorkflowArea::BeatProduction;
  ProductionDawId daw_id = ProductionDawId::Other;

  friend bool operator==(const ProductionPlanStepSnapshot&,
                         const ProductionPlanStepSnapshot&) = default;
};

inline auto json_record(json::Tag<ProductionPlanStepSnapshot>) {
  using S = ProductionPlanStepSnapshot;
  return json::record("ProductionPlanStepSnapshot", json::required("knowledgeId", &S::knowledge_id),
                      json::required("workflowArea", &S::workflow_area),
                      json::required("dawId", &S::daw_id));
}

// The measured movement cue a plan shows, taken from the project's final checked version.
struct MusicalInsightSelection {
  // May carry white space at its ends: musical_insight_source trims it before the id is compared.
  std::string source_history_entry_id;
  MusicalStyleCueId style_cue_id = MusicalStyleCueId::SteadyEnergy;

  friend bool operator==(const MusicalInsightSelection&, const MusicalInsightSelection&) = default;
};

inline auto json_record(json::Tag<MusicalInsightSelection>) {
  using M = MusicalInsightSelection;
  return json::record("MusicalInsightSelection",
                      json::required("sourceHistoryEntryId", &M::source_history_entry_id),
                      json::required("styleCueId", &M::style_cue_id));
}

// A project's track plan: exactly the steps its profile calls for under the knowledge step
// table, with optional creative and musical anchors.
struct ProductionPlanSnapshot {
  // A plan with any other version is refused by validation, so raising this number rejects the
  // plans stored before.
  static constexpr std::uint32_t kCurrentVersion = 1;

  std::uint32_t plan_version = kCurrentVersion;
  // Must equal kKnowledgeCatalogVersion of knowledge_steps.hpp, or a plan built with this default
  // fails validation.
  std::uint32_t knowledge_catalog_version = 1;
  // A copy, not a link: once the project's profile changes, the two differ and the plan no longer
  // validates.
  ProductionProfileSnapshot source_profile;
  std::optional<ProductionPlanCreativeContext> creative_context;
  // Kept in the order of the knowledge step table, since the vectors are compared element by
  // element.
  std::vector<ProductionPlanStepSnapshot> steps;
  std::optional<MusicalInsightSelection> musical_insight;

  friend bool operator==(const ProductionPlanSnapshot&, const ProductionPlanSnapshot&) = default;
};

inline auto json_record(json::Tag<ProductionPlanSnapshot>) {
  using P = ProductionPlanSnapshot;
  // creativeContext is optional but stands before the required steps, and unlike the last key it
  // is not marked array_omissible.
  return json::record("ProductionPlanSnapshot", json::required("planVersion", &P::plan_version),
                      json::required("knowledgeCatalogVersion", &P::knowledge_catalog_version),
                      json::required("sourceProfile", &P::source_profile),
                      json::optional("creativeContext", &P::creative_context),
                      json::required("steps", &P::steps),
                      json::optional("musicalInsight", &P::musical_insight).array_omissible());
}

}  // namespace quenbar::storage

// Compiled once, in production_plan_validation.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::ProductionPlanSnapshot);
