/*
 * Cleans the tags of a reference, orders the library by last update and finds an entry for
 * editing. The entry found is a reference into the vector, so edits through it must be finished
 * before the list is sorted or resized.
 */
#include "core/storage/records/references/reference_library.hpp"

#include <algorithm>
#include <set>

#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"
#include "core/storage/store/unicode_case.hpp"

namespace quenbar::storage {

std::vector<std::string> normalize_reference_tags(std::vector<std::string> tags) {
  // Counted before cleaning, so 21 copies of one tag are refused although a single tag would
  // remain.
  if (tags.size() > StorageError::kTagLimit) {
    throw StorageError::too_many_tags();
  }
  std::vector<std::string> kept;
  std::set<std::string> keys;
  for (std::string& tag : tags) {
    std::string trimmed = normalize_text(std::move(tag), "Reference tag", 40, true);
    // The set holds lower-cased keys while the result keeps the spelling: " Dark ", "dark" and ""
    // give just "Dark".
    if (trimmed.empty() || !keys.insert(to_lower_case(trimmed)).second) {
      continue;
    }
    kept.push_back(std::move(trimmed));
  }
  return kept;
}

void sort_references(std::vector<ReferenceEntry>& references) {
  std::stable_sort(references.begin(), references.end(),
                   [](const ReferenceEntry& a, const ReferenceEntry& b) {
                     return a.updated_at_ms > b.updated_at_ms;
                   });
}

ReferenceEntry& find_reference_mut(std::vector<ReferenceEntry>& references, const std::string& id) {
  const auto found = std::find_if(references.begin(), references.end(),
                                  [&id](const ReferenceEntry& entry) { return entry.id == id; });
  if (found == references.end()) {
    throw StorageError::reference_not_found(id);
  }
  return *found;
}

}  // namespace quenbar::storage
