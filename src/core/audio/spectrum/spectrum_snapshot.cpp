/*
 * Writes the spectrum structs as JSON objects field by field, with the nested vectors going
 * through json::write and a comparison reusing the snapshot overload for its two sides. The keys
 * repeat those in the header's json_record functions, so a renamed key must change in both places.
 */
#include "core/audio/spectrum/spectrum_snapshot.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::spectrum {

json::Value to_json(const SpectrumBin& value) {
  json::Value out = json::Value::object();
  out.set("frequencyHz", value.frequency_hz);
  out.set("relativeDb", value.relative_db);
  return out;
}

json::Value to_json(const SpectrumBand& value) {
  json::Value out = json::Value::object();
  out.set("id", value.id);
  out.set("startHz", value.start_hz);
  out.set("endHz", value.end_hz);
  // May be empty, so the optional is passed through json::write instead of being set directly like
  // the plain numbers.
  out.set("relativeDb", json::write(value.relative_db));
  return out;
}

json::Value to_json(const SpectrumSnapshot& value) {
  json::Value out = json::Value::object();
  out.set("sampleRate", value.sample_rate);
  out.set("analyzedSeconds", value.analyzed_seconds);
  out.set("levelDbfs", value.level_dbfs);
  out.set("bins", json::write(value.bins));
  out.set("bands", json::write(value.bands));
  return out;
}

json::Value to_json(const SpectrumBandDifference& value) {
  json::Value out = json::Value::object();
  out.set("id", value.id);
  // Empty when one of the sides had no value for this band.
  out.set("differenceDb", json::write(value.difference_db));
  return out;
}

json::Value to_json(const SpectrumComparisonResult& value) {
  json::Value out = json::Value::object();
  out.set("a", to_json(value.a));
  out.set("b", to_json(value.b));
  out.set("aToBLevelMatchDb", value.a_to_b_level_match_db);
  out.set("bandDifferences", json::write(value.band_differences));
  return out;
}

}  // namespace quenbar::audio::spectrum
