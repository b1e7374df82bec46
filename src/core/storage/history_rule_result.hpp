#pragma once

#include <string>

#include "core/json/value.hpp"

namespace quenbar::storage {

// One scoring rule that fired for a stored check, as the interface's assessment gave it.
struct HistoryRuleResult {
  std::string id;
  std::string metric;
  std::string severity;
  std::string message_key;
  double score_impact = 0.0;
  // Any JSON value; the key must be present (null is a value). Kept as free-form JSON.
  json::Value actual_value;
  std::string expected;
  std::string rationale;

  bool operator==(const HistoryRuleResult&) const = default;
};

void from_json(const json::Value& value, HistoryRuleResult& out);
json::Value to_json(const HistoryRuleResult& rule);

}  // namespace quenbar::storage
