/*
 * Models the export check result kept with a history entry and maps it to JSON. The record of the
 * check nests the records of its findings, so a change to a finding's keys also changes the stored
 * form of each history entry that carries one.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

struct HistoryExportFinding {
  std::string id;
  std::string category;
  std::string severity;
  std::string message_key;
  // Placeholder name to text; written in ascending name order.
  std::map<std::string, std::string> replacements;

  bool operator==(const HistoryExportFinding&) const = default;
};

// The export checker's verdict on a stored check.
struct HistoryExportCheck {
  std::string status;
  // Both counts are stored as given, not derived from the findings.
  std::uint64_t passed_count = 0;
  std::uint64_t warning_count = 0;
  std::vector<HistoryExportFinding> findings;

  bool operator==(const HistoryExportCheck&) const = default;
};

// A finding may omit replacements, which has a default; the four other keys must be present.
inline auto json_record(json::Tag<HistoryExportFinding>) {
  using F = HistoryExportFinding;
  return json::record("HistoryExportFinding", json::required("id", &F::id),
                      json::required("category", &F::category),
                      json::required("severity", &F::severity),
                      json::required("messageKey", &F::message_key),
                      json::defaulted("replacements", &F::replacements))
      .no_array_form();
}

// Every key is required, so a check without findings still carries an empty list.
inline auto json_record(json::Tag<HistoryExportCheck>) {
  using C = HistoryExportCheck;
  return json::record("HistoryExportCheck", json::required("status", &C::status),
                      json::required("passedCount", &C::passed_count),
                      json::required("warningCount", &C::warning_count),
                      json::required("findings", &C::findings))
      .no_array_form();
}

}  // namespace quenbar::storage
