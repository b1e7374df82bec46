#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/storage/records/production/production_profile.hpp"

namespace quenbar::storage {

// One row of the knowledge step table: a step of the work, the area it belongs to, and which
// intents' plans include it.
struct KnowledgeStepRow {
  std::string_view knowledge_id;
  ProductionWorkflowArea area;
  bool in_instrumental;   // beat, instrumental
  bool in_vocal_track;    // full-vocal-track, rap-track
  bool in_recording_mix;  // recording-mix
};

inline constexpr std::uint32_t kKnowledgeCatalogVersion = 1;

// The 27 rows in plan order (version kKnowledgeCatalogVersion). The interface's knowledge
// catalog yields the same ids and areas, in the same order, for every intent.
std::span<const KnowledgeStepRow> knowledge_step_table();

// The rows of one intent's plan, in order.
std::vector<KnowledgeStepRow> knowledge_steps(ProductionProjectIntent intent);

}  // namespace quenbar::storage
