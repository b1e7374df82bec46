#pragma once

#include <string>
#include <vector>

#include "core/storage/records/references/reference_entry.hpp"

namespace quenbar::storage {

// At most 20 tags as received; each trimmed (at most 40 characters), blank ones dropped, and of
// tags equal ignoring case (full Unicode lower-casing) the first as written kept, in order.
// Throws StorageError TooManyTags or TextTooLong.
std::vector<std::string> normalize_reference_tags(std::vector<std::string> tags);

// Newest updatedAtMs first; entries with equal times keep their relative order.
void sort_references(std::vector<ReferenceEntry>& references);

// The first entry with exactly this id. Throws StorageError ReferenceNotFound naming it.
ReferenceEntry& find_reference_mut(std::vector<ReferenceEntry>& references, const std::string& id);

}  // namespace quenbar::storage
