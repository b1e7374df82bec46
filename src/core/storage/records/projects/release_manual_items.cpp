/*
 * Builds the starting checklist as id, enabled and completed. Migration rebuilds stored checklists
 * from this same list, so its order becomes theirs, and renaming an id here makes migration drop
 * the marks stored under the old one.
 */
#include "core/storage/records/projects/release_manual_items.hpp"

namespace quenbar::storage {

std::vector<ReleaseManualItem> default_release_manual_items() {
  return {
      {"cover-ready", true, false},
      {"track-title-checked", true, false},
      {"artist-name-checked", true, false},
      {"credits-recorded", true, false},
      {"lyrics-prepared", true, false},
      {"instrumental-prepared", false, false},
      {"clean-version-prepared", false, false},
      {"isrc-received", false, false},
      {"upc-received", false, false},
      {"headphones-checked", true, false},
      {"phone-checked", true, false},
      {"car-checked", true, false},
      {"mono-checked", true, false},
      {"start-end-checked", true, false},
      {"release-date-chosen", true, false},
      {"delivered-to-distributor", true, false},
  };
}

}  // namespace quenbar::storage
