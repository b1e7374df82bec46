/*
 * Decides whether a plan may belong to a project. The plan's own versions and step count are
 * tested first, then its profile, then the steps, which are worked out again from the profile and
 * must match exactly, and last the optional anchors. Each broken rule ends in fail, which throws,
 * so later checks can rely on the earlier ones having passed. The functions only read the plan and
 * the project view.
 */
#include "core/storage/records/production/production_plan_validation.hpp"

#include <algorithm>
#include <string_view>

#include "core/json/record_text.hpp"
#include "core/storage/records/creative/creative_vocabulary.hpp"
#include "core/storage/records/production/knowledge_steps.hpp"
#include "core/storage/records/production/production_profile_validation.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {
namespace {

// A coarse limit ahead of the exact comparison: the table yields 15 steps for a beat, 21 for a
// recording mix and 27 for a vocal track.
constexpr std::size_t kMinSteps = 3;
constexpr std::size_t kMaxSteps = 48;
// Counted in Unicode scalar values, not bytes, so an id of 256 two-byte characters still fits.
constexpr std::uint64_t kMaxHistoryEntryIdLength = 256;

// Being noreturn, it lets callers go on without a return, as where owner is dereferenced after its
// check.
[[noreturn]] void fail(const std::string& message) {
  throw StorageError::invalid_production_plan(message);
}

void validate_creative_context(const ProductionPlanCreativeContext& context,
                               const CreativeBriefDraft* brief) {
  if (context.brief_version != CreativeBriefDraft::kCurrentBriefVersion ||
      context.catalog_version != CreativeBriefDraft::kCurrentCatalogVersion) {
    fail("creative context uses an unsupported version");
  }
  // The direction must be in a fixed list, while the subgenre below is checked by its format
  // alone.
  if (std::find(std::begin(kCreativeDirections), std::end(kCreativeDirections),
                context.direction_id) == std::end(kCreativeDirections)) {
    fail("creative context contains an unknown direction");
  }
  if (context.subgenre_id && !is_subgenre_id(*context.subgenre_id)) {
    fail("creative context subgenre ID has an invalid format");
  }
  // The null and empty tests must come first, as they guard choices[0]. Only the first choice
  // counts, and it must have the Foundation role; a context without a subgenre does not match a
  // choice that has one.
  const bool matches = brief != nullptr && !brief->choices.empty() &&
                       brief->choices[0].role == CreativeRecommendationRole::Foundation &&
                       brief->choices[0].direction_id == context.direction_id &&
                       brief->choices[0].subgenre_id == context.subgenre_id;
  if (!matches) {
    fail("creative context does not match the project Direction");
  }
}

// Either profile is enough; an entry without a musical analysis has neither.
bool has_measured_profile(const AnalysisHistoryEntry& entry) {
  const auto& musical = entry.analysis.musical_analysis;
  return musical && (musical->energy_profile || musical->transient_profile);
}

}  // namespace

std::vector<ProductionPlanStepSnapshot> expected_production_plan_steps(
    const ProductionPlanSnapshot& plan) {
  const auto& assignments = plan.source_profile.workflow_split.assignments;
  std::vector<ProductionPlanStepSnapshot> steps;
  for (const KnowledgeStepRow& row : knowledge_steps(plan.source_profile.project_intent)) {
    // The first assignment that lists the area wins: if the first and second DAW both list Mixing,
    // each mixing step goes to the first.
    const auto owner =
        std::find_if(assignments.begin(), assignments.end(), [&](const auto& assignment) {
          return std::find(assignment.areas.begin(), assignment.areas.end(), row.area) !=
                 assignment.areas.end();
        });
    // Testing for the end here keeps the dereference below valid.
    if (owner == assignments.end()) {
      fail("workflow area " + std::string(workflow_area_display_name(row.area)) +
           " has no DAW assignment");
    }
    steps.push_back({std::string(row.knowledge_id), row.area, owner->daw_id});
  }
  return steps;
}

std::string_view musical_insight_source(const MusicalInsightSelection& insight) {
  // The result is a view, so the insight has to outlive it.
  return trim_unicode_white_space(insight.source_history_entry_id);
}

void validate_musical_insight(const MusicalInsightSelection& insight,
                              const PlanProjectView& project) {
  const std::string_view id = musical_insight_source(insight);
  // An id of white space only is empty after trimming and fails here.
  if (id.empty() || count_scalar_values(id) > kMaxHistoryEntryIdLength) {
    fail("musical insight contains an invalid history entry ID");
  }
  // Only the insight's id was trimmed; the project's final id is compared as it stands.
  if (project.final_analysis_id == nullptr || *project.final_analysis_id != id) {
    fail("musical insight is not linked to the final checked version");
  }
  // One and the same entry must have the id and a measured profile. An empty version list fails,
  // and the pointers in it must not be null.
  const bool measured = std::any_of(project.version_entries.begin(), project.version_entries.end(),
                                    [&](const AnalysisHistoryEntry* entry) {
                                      return entry->id == id && has_measured_profile(*entry);
                                    });
  if (!measured) {
    fail("musical insight source has no measured profile");
  }
}

void validate_production_plan(const ProductionPlanSnapshot& plan, const PlanProjectView& project) {
  if (plan.plan_version != ProductionPlanSnapshot::kCurrentVersion) {
    fail("unsupported plan version " + std::to_string(plan.plan_version));
  }
  if (plan.knowledge_catalog_version != kKnowledgeCatalogVersion) {
    fail("unsupported knowledge catalog version " + std::to_string(plan.knowledge_catalog_version));
  }
  if (plan.steps.size() < kMinSteps || plan.steps.size() > kMaxSteps) {
    fail("steps must contain " + std::to_string(kMinSteps) + "-" + std::to_string(kMaxSteps) +
         " entries");
  }
  // The profile check throws its own kind of storage error; catching it here turns it into a plan
  // error, so callers see one kind for a bad profile.
  try {
    validate_production_profile(plan.source_profile);
  } catch (const StorageError& error) {
    fail(error.what());  // "Production profile is invalid: ..." inside the plan's own prefix
  }
  // A project without a profile cannot hold a plan. Equality includes the order of assignments and
  // areas.
  if (project.profile == nullptr || !(*project.profile == plan.source_profile)) {
    fail("source profile does not match the project profile");
  }
  // Compares ids, areas, DAWs and order at once. The call itself throws when an area has no DAW.
  if (plan.steps != expected_production_plan_steps(plan)) {
    fail("steps do not match the source profile and knowledge catalog");
  }
  if (plan.creative_context) {
    validate_creative_context(*plan.creative_context, project.brief);
  }
  if (plan.musical_insight) {
    validate_musical_insight(*plan.musical_insight, project);
  }
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::ProductionPlanSnapshot);
