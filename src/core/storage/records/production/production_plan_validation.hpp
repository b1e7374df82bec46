#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/records/creative/creative_brief.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/records/production/production_plan.hpp"
#include "core/storage/records/production/production_profile.hpp"

namespace quenbar::storage {

// What plan validation reads of the project that holds (or is to hold) the plan.
struct PlanProjectView {
  const ProductionProfileSnapshot* profile = nullptr;
  const CreativeBriefDraft* brief = nullptr;
  std::vector<const AnalysisHistoryEntry*> version_entries;  // each version's history entry
  const std::string* final_analysis_id = nullptr;
};

// The steps the plan's source profile calls for: each row of its intent, bound to the DAW of
// the first assignment owning the row's area. Throws StorageError InvalidProductionPlan when an
// area has no DAW.
std::vector<ProductionPlanStepSnapshot> expected_production_plan_steps(
    const ProductionPlanSnapshot& plan);

// Versions, step count, source profile, its match with the project's, the exact steps, then the
// creative context against the brief and the musical insight against the final version. Throws
// StorageError InvalidProductionPlan with the first rule it breaks.
void validate_production_plan(const ProductionPlanSnapshot& plan, const PlanProjectView& project);

// The insight's source id as the rules compare it: trimmed of white space at both ends.
std::string_view musical_insight_source(const MusicalInsightSelection& insight);

// The musical insight's own rules: a usable id that names the final analysis, held by a
// version whose analysis measured an energy or transient profile. Throws like the plan check.
void validate_musical_insight(const MusicalInsightSelection& insight,
                              const PlanProjectView& project);

}  // namespace quenbar::storage
