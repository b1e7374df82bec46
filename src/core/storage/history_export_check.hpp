#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/json/value.hpp"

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
  std::uint64_t passed_count = 0;
  std::uint64_t warning_count = 0;
  std::vector<HistoryExportFinding> findings;

  bool operator==(const HistoryExportCheck&) const = default;
};

void from_json(const json::Value& value, HistoryExportFinding& out);
json::Value to_json(const HistoryExportFinding& finding);
void from_json(const json::Value& value, HistoryExportCheck& out);
json::Value to_json(const HistoryExportCheck& check);

}  // namespace quenbar::storage
