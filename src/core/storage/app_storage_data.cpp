#include "core/storage/app_storage_data.hpp"

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/version_history_entries.hpp"

namespace quenbar::storage {

std::string serialize_storage_data(const AppStorageData& data) {
  return json::write_pretty(json::write(data));
}

AppStorageData parse_storage_data(std::string_view text) {
  json::Value root = json::parse(text);
  AppStorageData data;
  json::take_into(root, data);  // the carried projects and references are moved
  for (json::Value& project : data.track_projects) {
    for_each_version_history_entry(project, [](AnalysisHistoryEntry&) {});
  }
  return data;
}

}  // namespace quenbar::storage
