#pragma once

#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

// One of the sixteen fixed release tasks of a project's checklist.
struct ReleaseManualItem {
  std::string id;
  bool enabled = false;
  bool completed = false;

  friend bool operator==(const ReleaseManualItem&, const ReleaseManualItem&) = default;
};

// The sixteen default tasks in their fixed order, none completed; a new list each call.
std::vector<ReleaseManualItem> default_release_manual_items();

inline auto json_record(json::Tag<ReleaseManualItem>) {
  return json::record("ReleaseManualItem", json::required("id", &ReleaseManualItem::id),
                      json::required("enabled", &ReleaseManualItem::enabled),
                      json::required("completed", &ReleaseManualItem::completed));
}

using json::to_json;

}  // namespace quenbar::storage
