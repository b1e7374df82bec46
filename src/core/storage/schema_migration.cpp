/*
 * Upgrades stored data in place, working on typed entries for the analysis history and on raw JSON
 * for the projects. JsonStorage::migrate_to_current_schema gathers the ids of the stored
 * references, then hands each project to migrate_track_project, which rewrites its version
 * entries, its checklist and its links to other records. The order inside a project matters: the
 * final analysis id is settled before the musical insight is judged against it.
 */
#include "core/storage/schema_migration.hpp"

#include "core/storage/history_entry_migration.hpp"
#include "core/storage/json_members.hpp"
#include "core/storage/json_storage.hpp"
#include "core/storage/release_manual_items.hpp"
#include "core/storage/text_normalization.hpp"
#include "core/storage/version_history_entries.hpp"

namespace quenbar::storage {

namespace {

// The result points into the array, so it is good only until that array is changed or replaced.
const json::Value* find_item_with_id(const json::Value* items, const std::string& id) {
  if (items == nullptr || !items->is_array()) {
    return nullptr;
  }
  for (const json::Value& item : items->as_array()) {
    const std::string* item_id = members::find_string(item, "id");
    if (item_id != nullptr && *item_id == id) {
      return &item;
    }
  }
  return nullptr;
}

// An item without a string label does not count as blank, so the cleanup of the custom items keeps
// it.
bool is_blank_label(const json::Value& item) {
  const std::string* label = members::find_string(item, "label");
  return label != nullptr && is_blank(*label);
}

// The history entry of the first version whose entry has this id.
const json::Value* find_version_entry(const json::Value& project, const std::string& id) {
  const json::Value* versions = members::find(project, "versions");
  if (versions == nullptr || !versions->is_array()) {
    return nullptr;
  }
  for (const json::Value& version : versions->as_array()) {
    const json::Value* entry = members::find(version, "historyEntry");
    if (entry == nullptr) {
      continue;
    }
    const std::string* entry_id = members::find_string(*entry, "id");
    if (entry_id != nullptr && *entry_id == id) {
      return entry;
    }
  }
  return nullptr;
}

// An insight stays only while it points at the final version and that version was measured
// with an energy or a transient profile.
bool insight_still_usable(const json::Value& project, const json::Value& insight,
                          const std::string* final_id) {
  if (final_id == nullptr) {
    return false;
  }
  const std::string* source = members::find_string(insight, "sourceHistoryEntryId");
  if (source == nullptr || *source != *final_id) {
    return false;
  }
  const json::Value* entry = find_version_entry(project, *final_id);
  if (entry == nullptr) {
    return false;
  }
  const json::Value* analysis = members::find(*entry, "analysis");
  const json::Value* musical =
      analysis != nullptr ? members::find(*analysis, "musicalAnalysis") : nullptr;
  if (musical == nullptr || !musical->is_object()) {
    return false;
  }
  return members::is_set(*musical, "energyProfile") ||
         members::is_set(*musical, "transientProfile");
}

}  // namespace

void migrate_release_readiness(json::Value& readiness) {
  if (!readiness.is_object()) {
    return;
  }

  // old_items points into readiness, so the new list is built apart and put back only after the
  // last lookup.
  const json::Value* old_items = members::find(readiness, "manualItems");
  json::Value manual = json::Value::array();
  for (ReleaseManualItem item : default_release_manual_items()) {
    if (const json::Value* old = find_item_with_id(old_items, item.id)) {
      const json::Value* enabled = members::find(*old, "enabled");
      const json::Value* completed = members::find(*old, "completed");
      // A flag that is missing or not a boolean leaves enabled at its default, but sets completed
      // to false.
      item.enabled = enabled != nullptr && enabled->is_bool() ? enabled->as_bool() : item.enabled;
      item.completed = completed != nullptr && completed->is_bool() && completed->as_bool();
    }
    manual.push_back(json::write(item));
  }
  members::put(readiness, "manualItems", std::move(manual));

  json::Value* custom = members::find(readiness, "customItems");
  if (custom != nullptr && custom->is_array()) {
    auto& items = custom->as_array();
    // Blank items go before the cut so that they use up no places: of 55 items with 10 blank, all
    // 45 others stay, where cutting to 50 first could lose some of them.
    std::erase_if(items, is_blank_label);
    if (items.size() > kMigratedCustomItemLimit) {
      items.resize(kMigratedCustomItemLimit);
    }
  }
}

void migrate_track_project(json::Value& project, const std::set<std::string>& reference_ids) {
  if (!project.is_object()) {
    return;
  }

  // An absent notesUpdatedAtMs reads as 0.
  const json::Value* notes_updated = members::find(project, "notesUpdatedAtMs");
  // The sign is tested before as_uint64, so a negative number is not read as unsigned. A negative
  // or non-integer value does not count as unstamped and is left as it is.
  const bool notes_never_stamped =
      notes_updated == nullptr ||
      (notes_updated->is_integer() && !notes_updated->is_negative_integer() &&
       notes_updated->as_uint64() == 0);
  if (notes_never_stamped) {
    if (const json::Value* updated = members::find(project, "updatedAtMs")) {
      members::put(project, "notesUpdatedAtMs", *updated);
    }
  }

  // Runs before the checks below, which find these entries by id and read their analysis, so that
  // they see the migrated form.
  for_each_version_history_entry(project, migrate_history_entry);

  // An absent releaseReadiness reads as the default checklist, which needs no upgrade.
  json::Value* readiness = members::find(project, "releaseReadiness");
  // Stays null when there is no checklist object or no final version; insight_still_usable then
  // rejects every insight.
  const std::string* final_id = nullptr;
  if (readiness != nullptr && readiness->is_object()) {
    migrate_release_readiness(*readiness);
    // final_id points into the readiness object, so nothing may change that object until the
    // insight has been checked.
    final_id = members::find_string(*readiness, "finalAnalysisId");
    if (final_id != nullptr && find_version_entry(project, *final_id) == nullptr) {
      members::put(*readiness, "finalAnalysisId", json::Value());
      // The string behind final_id has just been replaced by null, so the pointer must not be used
      // again.
      final_id = nullptr;
    }
  }

  json::Value* plan = members::find(project, "productionPlan");
  if (plan != nullptr && plan->is_object()) {
    json::Value* insight = members::find(*plan, "musicalInsight");
    if (insight != nullptr && !insight->is_null() &&
        !insight_still_usable(project, *insight, final_id)) {
      *insight = json::Value();
    }
  }

  // A link to a reference that is not stored becomes null: with the ids a and b, a project naming
  // c loses its link. A value that is not a string is left alone.
  json::Value* reference_id = members::find(project, "referenceId");
  if (reference_id != nullptr && reference_id->is_string() &&
      reference_ids.count(reference_id->as_string()) == 0) {
    *reference_id = json::Value();
  }
}

void JsonStorage::migrate_to_current_schema(AppStorageData& data) {
  for (AnalysisHistoryEntry& entry : data.analysis_history) {
    migrate_history_entry(entry);
  }
  // The set must be complete before the first project is migrated, because an id still missing
  // from it would clear a valid link.
  std::set<std::string> reference_ids;
  for (const json::Value& reference : data.references) {
    if (const std::string* id = members::find_string(reference, "id")) {
      reference_ids.insert(*id);
    }
  }
  for (json::Value& project : data.track_projects) {
    migrate_track_project(project, reference_ids);
  }
}

}  // namespace quenbar::storage
