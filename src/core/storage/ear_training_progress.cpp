/*
 * Converts the ear-training progress to and from a JSON object; the keys and defaults here have to
 * agree with json_record in the header, or the two descriptions of the stored form drift apart.
 */
#include "core/storage/ear_training_progress.hpp"

#include "core/json/record.hpp"

namespace quenbar::storage {

void from_json(const json::Value& value, EarTrainingProgress& out) {
  json::ObjectReader reader(value, "EarTrainingProgress");
  reader.defaulted("progressVersion", out.progress_version, EarTrainingProgress::kCurrentVersion)
      .defaulted("sessions", out.sessions);
  reader.finish();
}

json::Value to_json(const EarTrainingProgress& progress) {
  json::Value out = json::Value::object();
  out.set("progressVersion", progress.progress_version)
      .set("sessions", json::write(progress.sessions));
  return out;
}

}  // namespace quenbar::storage
