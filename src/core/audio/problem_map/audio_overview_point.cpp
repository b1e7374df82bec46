/*
 * Converts an overview point to and from a JSON object. Both directions use the same four keys,
 * which also match the record in the header, so a key renamed in one place must be renamed in the
 * others.
 */
#include "core/audio/problem_map/audio_overview_point.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::problem_map {

json::Value to_json(const AudioOverviewPoint& point) {
  json::Value out = json::Value::object();
  out.set("startSeconds", point.start_seconds);
  out.set("endSeconds", point.end_seconds);
  out.set("peakDbfs", point.peak_dbfs);
  out.set("rmsDbfs", point.rms_dbfs);
  return out;
}

void from_json(const json::Value& json, AudioOverviewPoint& out) {
  json::ObjectReader reader(json, "AudioOverviewPoint");
  reader.required("startSeconds", out.start_seconds)
      .required("endSeconds", out.end_seconds)
      .required("peakDbfs", out.peak_dbfs)
      .required("rmsDbfs", out.rms_dbfs);
  reader.finish();
}

}  // namespace quenbar::audio::problem_map
