/*
 * Converts the session to and from a JSON object, passing the optional path through json::write so
 * that an empty one still produces its key.
 */
#include "core/storage/current_session.hpp"

#include "core/json/record.hpp"

namespace quenbar::storage {

void from_json(const json::Value& value, CurrentSession& out) {
  json::ObjectReader reader(value, "CurrentSession");
  reader.optional("activePath", out.active_path);
  reader.finish();
}

json::Value to_json(const CurrentSession& session) {
  json::Value out = json::Value::object();
  out.set("activePath", json::write(session.active_path));
  return out;
}

}  // namespace quenbar::storage
