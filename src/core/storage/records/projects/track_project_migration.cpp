/*
 * Brings a stored project up to the present rules in place, dropping optional parts that no longer
 * fit. The order of steps matters: version entries are upgraded before anything is matched against
 * them, and a stale final choice is cleared before the insight is tested, because that test reads
 * the final choice through the project view.
 */
#include <algorithm>

#include "core/storage/records/history/history_entry_migration.hpp"
#include "core/storage/records/projects/project_creative_validation.hpp"
#include "core/storage/records/projects/release_readiness.hpp"
#include "core/storage/records/projects/track_project.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

namespace {

// Matches the id of the history entry inside a version, not the version's own id, because that is
// what the final choice stores.
const TrackProjectVersion* find_version_with_entry(const TrackProject& project,
                                                   const std::string& entry_id) {
  for (const TrackProjectVersion& version : project.versions) {
    if (version.history_entry.id == entry_id) {
      return &version;
    }
  }
  return nullptr;
}

}  // namespace

void migrate_release_readiness(ReleaseReadiness& readiness) {
  // Starting from the defaults fills in tasks the stored list lacks: a list holding only
  // "isrc-received", enabled, becomes sixteen tasks with that one enabled and the others at their
  // defaults.
  std::vector<ReleaseManualItem> manual = default_release_manual_items();
  for (ReleaseManualItem& item : manual) {
    const auto old = std::find_if(
        readiness.manual_items.begin(), readiness.manual_items.end(),
        [&item](const ReleaseManualItem& candidate) { return candidate.id == item.id; });
    if (old != readiness.manual_items.end()) {
      item.enabled = old->enabled;
      item.completed = old->completed;
    }
  }
  readiness.manual_items = std::move(manual);

  auto& custom = readiness.custom_items;
  // Blank labels go before the cut so that they take no places: 52 tasks with 3 blank leave 49,
  // and none is cut.
  std::erase_if(custom, [](const ReleaseCustomItem& item) { return is_blank(item.label); });
  if (custom.size() > StorageError::kCustomItemLimit) {
    custom.resize(StorageError::kCustomItemLimit);
  }
}

void migrate_track_project(TrackProject& project, const std::vector<std::string>& reference_ids) {
  if (project.notes_updated_at_ms == 0) {
    project.notes_updated_at_ms = project.updated_at_ms;
  }
  for (TrackProjectVersion& version : project.versions) {
    migrate_history_entry(version.history_entry);
  }

  ReleaseReadiness& readiness = project.release_readiness;
  migrate_release_readiness(readiness);
  if (readiness.final_analysis_id &&
      find_version_with_entry(project, *readiness.final_analysis_id) == nullptr) {
    readiness.final_analysis_id.reset();
  }

  // An insight stays only while it still passes its rules: taken from the final version, which
  // was measured with an energy or a transient profile.
  if (project.production_plan && project.production_plan->musical_insight &&
      !musical_insight_still_holds(project)) {
    // Only the insight goes; the rest of the plan stays.
    project.production_plan->musical_insight.reset();
  }

  // An empty reference_ids clears any id, so the caller has to pass the ids of the whole library.
  if (project.reference_id && std::find(reference_ids.begin(), reference_ids.end(),
                                        *project.reference_id) == reference_ids.end()) {
    project.reference_id.reset();
  }
}

}  // namespace quenbar::storage
