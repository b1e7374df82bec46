#pragma once

#include <string>

#include "core/json/free_form.hpp"
#include "core/json/record.hpp"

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

inline auto json_record(json::Tag<HistoryRuleResult>) {
  using R = HistoryRuleResult;
  return json::record(
             "HistoryRuleResult", json::required("id", &R::id),
             json::required("metric", &R::metric), json::required("severity", &R::severity),
             json::required("messageKey", &R::message_key),
             json::required("scoreImpact", &R::score_impact),
             json::custom<R>(
                 "actualValue",
                 [](const json::Value& v, R& out) { out.actual_value = json::free_form(v); },
                 [](const R& rule) { return rule.actual_value; }),
             json::required("expected", &R::expected), json::required("rationale", &R::rationale))
      .no_array_form();
}

}  // namespace quenbar::storage
