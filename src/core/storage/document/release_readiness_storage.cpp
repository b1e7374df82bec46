// The release checklist of a track project in the storage engine.
#include <algorithm>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/production/production_plan_validation.hpp"
#include "core/storage/store/record_ids.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

namespace {

std::string normalize_custom_label(std::string label) {
  return normalize_text(std::move(label), "Custom checklist label", kCustomChecklistLabelMaxChars,
                        false);
}

// Serves manual and custom items alike, as it needs nothing but an `id` member. The returned
// reference points into the vector, so it holds only until items are added or removed.
template <class Item>
Item& find_item_mut(std::vector<Item>& items, const std::string& item_id) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&item_id](const Item& item) { return item.id == item_id; });
  if (found == items.end()) {
    throw StorageError::checklist_item_not_found(item_id);
  }
  return *found;
}

}  // namespace

JsonStorage::Projects JsonStorage::add_project_custom_item(const std::string& project_id,
                                                           std::string label,
                                                           std::uint64_t now_ms) const {
  label = normalize_custom_label(std::move(label));
  // The change runs under the lock that change_project holds, on the project just loaded. A throw
  // from it skips the save, so a refused item leaves no trace in the stored document.
  return change_project(project_id, now_ms, [&label, now_ms](TrackProject& project) {
    auto& items = project.release_readiness.custom_items;
    if (items.size() >= StorageError::kCustomItemLimit) {
      throw StorageError::too_many_custom_items();
    }
    ReleaseCustomItem item;
    // The id is made from the list as it stands, before the new item joins it.
    item.id = new_record_id("custom", now_ms, items);
    item.label = std::move(label);
    item.created_at_ms = now_ms;
    // Custom items go at the end, in order of creation, unlike versions and linked files, which
    // are put first. The flags not set here keep the defaults of the record.
    items.push_back(std::move(item));
  });
}

// Replaces label and both flags together, so a caller that wants to change one must pass the
// present values of the others.
JsonStorage::Projects JsonStorage::update_project_custom_item(const std::string& project_id,
                                                              const std::string& item_id,
                                                              std::string label, bool enabled,
                                                              bool completed,
                                                              std::uint64_t now_ms) const {
  label = normalize_custom_label(std::move(label));
  return change_project(project_id, now_ms, [&](TrackProject& project) {
    ReleaseCustomItem& item = find_item_mut(project.release_readiness.custom_items, item_id);
    item.label = std::move(label);
    item.enabled = enabled;
    // A disabled item is never stored as completed: enabled false with completed true is saved as
    // false, false. Enabling it later does not bring the tick back unless the caller passes
    // completed again.
    item.completed = completed && enabled;
  });
}

JsonStorage::Projects JsonStorage::delete_project_custom_item(const std::string& project_id,
                                                              const std::string& item_id,
                                                              std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [&item_id](TrackProject& project) {
    const auto removed =
        std::erase_if(project.release_readiness.custom_items,
                      [&item_id](const ReleaseCustomItem& item) { return item.id == item_id; });
    // Throwing here makes change_project stop before it stamps and saves, so an unknown id does
    // not alter the project's time.
    if (removed == 0) {
      throw StorageError::checklist_item_not_found(item_id);
    }
  });
}

JsonStorage::Projects JsonStorage::update_project_manual_item(const std::string& project_id,
                                                              const std::string& item_id,
                                                              bool enabled, bool completed,
                                                              std::uint64_t now_ms) const {
  // Only the two flags of an existing manual item change. The same rule holds as for custom items:
  // switching one off also clears its tick.
  return change_project(project_id, now_ms, [&](TrackProject& project) {
    ReleaseManualItem& item = find_item_mut(project.release_readiness.manual_items, item_id);
    item.enabled = enabled;
    item.completed = completed && enabled;
  });
}

// The final analysis is named by the id of a history entry and not by the id of the version that
// holds it. An empty id clears the choice.
JsonStorage::Projects JsonStorage::set_project_final_analysis(
    const std::string& project_id, const std::optional<std::string>& history_entry_id,
    std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [&history_entry_id](TrackProject& project) {
    if (history_entry_id) {
      // The entry must belong to one of this project's versions. One found only in the general
      // history list is refused, before anything in the project is touched.
      const bool held = std::any_of(project.versions.begin(), project.versions.end(),
                                    [&history_entry_id](const TrackProjectVersion& v) {
                                      return v.history_entry.id == *history_entry_id;
                                    });
      if (!held) {
        throw StorageError::history_entry_not_found(*history_entry_id);
      }
    }
    project.release_readiness.final_analysis_id = history_entry_id;
    // An insight taken from another version no longer describes the final one.
    auto& plan = project.production_plan;
    // With an insight taken from entry "a", choosing "a" keeps it, while choosing "b" or clearing
    // the choice drops it. Only the insight goes; the rest of the plan stays.
    if (plan && plan->musical_insight &&
        (!history_entry_id ||
         musical_insight_source(*plan->musical_insight) != *history_entry_id)) {
      plan->musical_insight.reset();
    }
  });
}

// Clears the ticks alone. Enabled flags, labels and the chosen final analysis stay, and the
// project's time moves even if nothing was ticked.
JsonStorage::Projects JsonStorage::reset_project_release_readiness(const std::string& project_id,
                                                                   std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [](TrackProject& project) {
    for (ReleaseManualItem& item : project.release_readiness.manual_items) {
      item.completed = false;
    }
    for (ReleaseCustomItem& item : project.release_readiness.custom_items) {
      item.completed = false;
    }
  });
}

}  // namespace quenbar::storage
