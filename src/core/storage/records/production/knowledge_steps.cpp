/*
 * Holds the fixed table of work steps and picks from it the ones an intent's plan includes. An
 * intent selects one of three flag columns, and the rows flagged in it are copied out in table
 * order. Plan validation builds its expected steps from this selection, so an edit to the table
 * also decides which stored plans still pass.
 */
#include "core/storage/records/production/knowledge_steps.hpp"

namespace quenbar::storage {
namespace {

using A = ProductionWorkflowArea;
// One-letter names keep the flag columns of the table narrow enough to read as columns.
constexpr bool Y = true;
constexpr bool N = false;

// Order matters: validation compares step lists position by position, so moving a row breaks plans
// stored with the old order. The columns select 15, 27 and 21 rows.
constexpr KnowledgeStepRow kRows[] = {
    // knowledge id                 area               beat  vocal recording-mix
    {"prepare-creation-session", A::BeatProduction, Y, Y, N},
    {"build-core-groove", A::BeatProduction, Y, Y, N},
    {"shape-musical-foundation", A::BeatProduction, Y, Y, N},
    {"define-section-map", A::Arrangement, Y, Y, N},
    {"create-energy-contrast", A::Arrangement, Y, Y, N},
    {"commit-arrangement", A::Arrangement, Y, Y, N},
    {"prepare-recording-session", A::VocalRecording, N, Y, Y},
    {"capture-lead-performance", A::VocalRecording, N, Y, Y},
    {"capture-supporting-takes", A::VocalRecording, N, Y, Y},
    {"select-and-clean-takes", A::VocalEditing, N, Y, Y},
    {"align-vocal-timing", A::VocalEditing, N, Y, Y},
    {"correct-vocal-pitch", A::VocalEditing, N, Y, Y},
    {"establish-static-balance", A::Mixing, Y, Y, Y},
    {"control-low-end-and-space", A::Mixing, Y, Y, Y},
    {"build-mix-buses", A::Mixing, Y, Y, Y},
    {"shape-vocal-eq", A::Mixing, N, Y, Y},
    {"control-vocal-dynamics", A::Mixing, N, Y, Y},
    {"manage-vocal-sibilance", A::Mixing, N, Y, Y},
    {"add-vocal-saturation", A::Mixing, N, Y, Y},
    {"place-vocal-in-space", A::Mixing, N, Y, Y},
    {"automate-vocal-focus", A::Mixing, N, Y, Y},
    {"prepare-premaster", A::Mastering, Y, Y, Y},
    {"control-final-dynamics", A::Mastering, Y, Y, Y},
    {"verify-translation", A::Mastering, Y, Y, Y},
    {"set-export-format", A::Export, Y, Y, Y},
    {"render-deliverables", A::Export, Y, Y, Y},
    {"verify-exported-files", A::Export, Y, Y, Y},
};

// Five intents share three columns, so beat and instrumental cannot differ without a new column.
bool includes(const KnowledgeStepRow& row, ProductionProjectIntent intent) {
  switch (intent) {
    case ProductionProjectIntent::Beat:
    case ProductionProjectIntent::Instrumental:
      return row.in_instrumental;
    case ProductionProjectIntent::FullVocalTrack:
    case ProductionProjectIntent::RapTrack:
      return row.in_vocal_track;
    case ProductionProjectIntent::RecordingMix:
      return row.in_recording_mix;
  }
  // Reached only by a value outside the enumeration, which then gets no steps.
  return false;
}

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const KnowledgeStepRow> knowledge_step_table() {
  return kRows;
}

// The rows are copies, but their ids still view string literals, so they may outlive any caller.
std::vector<KnowledgeStepRow> knowledge_steps(ProductionProjectIntent intent) {
  std::vector<KnowledgeStepRow> rows;
  for (const KnowledgeStepRow& row : kRows) {
    if (includes(row, intent)) {
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace quenbar::storage
