/*
 * Turns the stored document into pretty JSON text and back, in both directions by way of a Value
 * tree between the text and the struct.
 */
#include "core/storage/app_storage_data.hpp"

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"

namespace quenbar::storage {

std::string serialize_storage_data(const AppStorageData& data) {
  return json::write_pretty(json::write(data));
}

AppStorageData parse_storage_data(std::string_view text) {
  json::Value root = json::parse(text);
  AppStorageData data;
  json::take_into(root, data);  // the carried values are moved
  return data;
}

}  // namespace quenbar::storage
