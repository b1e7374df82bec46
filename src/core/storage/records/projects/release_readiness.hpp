#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "core/storage/records/projects/release_manual_items.hpp"

namespace quenbar::storage {

inline constexpr std::uint64_t kCustomChecklistLabelMaxChars = 120;

// One of the user's own release tasks; its id is "custom-{now}-{count}".
struct ReleaseCustomItem {
  std::string id;
  std::string label;
  bool enabled = true;
  bool completed = false;
  std::uint64_t created_at_ms = 0;

  friend bool operator==(const ReleaseCustomItem&, const ReleaseCustomItem&) = default;
};

inline auto json_record(json::Tag<ReleaseCustomItem>) {
  using C = ReleaseCustomItem;
  return json::record("ReleaseCustomItem", json::required("id", &C::id),
                      json::required("label", &C::label), json::required("enabled", &C::enabled),
                      json::required("completed", &C::completed),
                      json::required("createdAtMs", &C::created_at_ms))
      .no_array_form();
}

// A project's release checklist: the version chosen as final (by the id of its history entry),
// the sixteen fixed tasks and the user's own. Stored files are not re-checked against the rules
// the changing operations keep (a completed task that is switched off, more than 50 own tasks).
struct ReleaseReadiness {
  std::optional<std::string> final_analysis_id;
  std::vector<ReleaseManualItem> manual_items = default_release_manual_items();
  std::vector<ReleaseCustomItem> custom_items;

  friend bool operator==(const ReleaseReadiness&, const ReleaseReadiness&) = default;
};

inline auto json_record(json::Tag<ReleaseReadiness>) {
  using R = ReleaseReadiness;
  return json::record("ReleaseReadiness", json::optional("finalAnalysisId", &R::final_analysis_id),
                      json::defaulted("manualItems", &R::manual_items),
                      json::defaulted("customItems", &R::custom_items))
      .no_array_form();
}

// The upgrade of a checklist stored by an older schema: the manual tasks become the sixteen
// defaults (each keeping the marks of the first stored task with its id, others dropped), own
// tasks with a blank label go and the rest are cut to the first 50.
void migrate_release_readiness(ReleaseReadiness& readiness);

}  // namespace quenbar::storage
