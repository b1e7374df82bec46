#pragma once

#include <string>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/value.hpp"

// The creative direction a project keeps: its brief, production profile and track plan.
//
// Their records are not read here yet: each is carried as its stored JSON value, unchanged and
// in order, so a save gives back exactly what was loaded. The few things the project operations
// need of them (the plan's musical insight and the rule for what may feed it) live in this one
// place, to be replaced when the records are typed.
namespace quenbar::storage {

using CreativeBriefDraft = json::Value;
using ProductionProfileSnapshot = json::Value;
using ProductionPlanSnapshot = json::Value;

// Whether the plan holds a musical insight.
bool plan_has_insight(const ProductionPlanSnapshot& plan);

// The history entry id the plan's musical insight was taken from; nullptr when there is no
// insight or it names no source.
const std::string* plan_insight_source(const ProductionPlanSnapshot& plan);

// Removes the plan's musical insight (written as null); the rest of the plan stays.
void drop_plan_insight(ProductionPlanSnapshot& plan);

// Whether an analysis measured the musical profile an insight is built from: an energy or a
// transient profile.
bool has_measured_musical_profile(const audio::metrics::AudioAnalysisResult& analysis);

}  // namespace quenbar::storage
