/*
 * Converts a recent-files entry between its struct and a two-member JSON object, using the same
 * keys in the same order in both directions.
 */
#include "core/storage/recent_file.hpp"

#include "core/json/record.hpp"

namespace quenbar::storage {

void from_json(const json::Value& value, RecentFile& out) {
  json::ObjectReader reader(value, "RecentFile");
  reader.required("path", out.path).required("addedAtMs", out.added_at_ms);
  reader.finish();
}

json::Value to_json(const RecentFile& file) {
  json::Value out = json::Value::object();
  out.set("path", file.path).set("addedAtMs", file.added_at_ms);
  return out;
}

}  // namespace quenbar::storage
