#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenbar::storage {

// "{prefix}-{now}-{count}", with count the size of the list the record joins. When a record of
// the list already holds that id (an add in the same millisecond after a delete, a clock set
// back), the count goes up until the id is free, so deleting by id never removes two records.
template <class List>
std::string new_record_id(std::string_view prefix, std::uint64_t now_ms, const List& list) {
  const std::string stem = std::string(prefix) + "-" + std::to_string(now_ms) + "-";
  for (std::size_t count = list.size();; ++count) {
    std::string id = stem + std::to_string(count);
    bool taken = false;
    for (const auto& record : list) {
      if (record.id == id) {
        taken = true;
        break;
      }
    }
    if (!taken) {
      return id;
    }
  }
}

}  // namespace quenbar::storage
