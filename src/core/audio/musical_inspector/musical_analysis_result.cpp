#include "core/audio/musical_inspector/musical_analysis_result.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr json::Variant<PitchClass> pitch_classes[] = {
    {"c", PitchClass::C},           {"cSharp", PitchClass::CSharp}, {"d", PitchClass::D},
    {"dSharp", PitchClass::DSharp}, {"e", PitchClass::E},           {"f", PitchClass::F},
    {"fSharp", PitchClass::FSharp}, {"g", PitchClass::G},           {"gSharp", PitchClass::GSharp},
    {"a", PitchClass::A},           {"aSharp", PitchClass::ASharp}, {"b", PitchClass::B},
};

constexpr json::Variant<MusicalMode> musical_modes[] = {
    {"major", MusicalMode::Major},
    {"minor", MusicalMode::Minor},
};

constexpr json::Variant<LoopInspectionStatus> loop_statuses[] = {
    {"goodCandidate", LoopInspectionStatus::GoodCandidate},
    {"attention", LoopInspectionStatus::Attention},
    {"tempoUnavailable", LoopInspectionStatus::TempoUnavailable},
    {"notApplicable", LoopInspectionStatus::NotApplicable},
};

}  // namespace

std::string_view to_string(PitchClass value) {
  return json::variant_name(value, pitch_classes);
}
std::string_view to_string(MusicalMode value) {
  return json::variant_name(value, musical_modes);
}
std::string_view to_string(LoopInspectionStatus value) {
  return json::variant_name(value, loop_statuses);
}

json::Value to_json(PitchClass value) {
  return json::write_variant(value, pitch_classes);
}
json::Value to_json(MusicalMode value) {
  return json::write_variant(value, musical_modes);
}
json::Value to_json(LoopInspectionStatus value) {
  return json::write_variant(value, loop_statuses);
}

void from_json(const json::Value& json, PitchClass& out) {
  out = json::read_variant(json, pitch_classes);
}
void from_json(const json::Value& json, MusicalMode& out) {
  out = json::read_variant(json, musical_modes);
}
void from_json(const json::Value& json, LoopInspectionStatus& out) {
  out = json::read_variant(json, loop_statuses);
}

json::Value to_json(const BpmEstimate& value) {
  json::Value out = json::Value::object();
  out.set("value", value.value);
  out.set("confidence", value.confidence);
  out.set("alternatives", json::write(value.alternatives));
  return out;
}

void from_json(const json::Value& json, BpmEstimate& out) {
  json::ObjectReader reader(json, "BpmEstimate");
  reader.required("value", out.value)
      .required("confidence", out.confidence)
      .required("alternatives", out.alternatives);
  reader.finish();
}

json::Value to_json(const KeyCandidate& value) {
  json::Value out = json::Value::object();
  out.set("tonic", to_json(value.tonic));
  out.set("mode", to_json(value.mode));
  return out;
}

void from_json(const json::Value& json, KeyCandidate& out) {
  json::ObjectReader reader(json, "KeyCandidate");
  reader.required("tonic", out.tonic).required("mode", out.mode);
  reader.finish();
}

json::Value to_json(const KeyEstimate& value) {
  json::Value out = json::Value::object();
  out.set("tonic", to_json(value.tonic));
  out.set("mode", to_json(value.mode));
  out.set("confidence", value.confidence);
  out.set("alternative", json::write(value.alternative));
  return out;
}

void from_json(const json::Value& json, KeyEstimate& out) {
  json::ObjectReader reader(json, "KeyEstimate");
  reader.required("tonic", out.tonic)
      .required("mode", out.mode)
      .required("confidence", out.confidence)
      .optional("alternative", out.alternative);
  reader.finish();
}

json::Value to_json(const LoopInspectionResult& value) {
  json::Value out = json::Value::object();
  out.set("status", to_json(value.status));
  out.set("nearestBeats", json::write(value.nearest_beats));
  out.set("nearestBars", json::write(value.nearest_bars));
  out.set("timingDriftMs", json::write(value.timing_drift_ms));
  out.set("timingToleranceMs", json::write(value.timing_tolerance_ms));
  out.set("boundaryDiscontinuity", value.boundary_discontinuity);
  out.set("boundaryThreshold", value.boundary_threshold);
  out.set("boundaryRisk", value.boundary_risk);
  return out;
}

void from_json(const json::Value& json, LoopInspectionResult& out) {
  json::ObjectReader reader(json, "LoopInspectionResult");
  reader.required("status", out.status)
      .optional("nearestBeats", out.nearest_beats)
      .optional("nearestBars", out.nearest_bars)
      .optional("timingDriftMs", out.timing_drift_ms)
      .optional("timingToleranceMs", out.timing_tolerance_ms)
      .required("boundaryDiscontinuity", out.boundary_discontinuity)
      .required("boundaryThreshold", out.boundary_threshold)
      .required("boundaryRisk", out.boundary_risk);
  reader.finish();
}

json::Value to_json(const EnergyProfileSegment& value) {
  json::Value out = json::Value::object();
  out.set("startSeconds", value.start_seconds);
  out.set("endSeconds", value.end_seconds);
  out.set("rmsDbfs", value.rms_dbfs);
  out.set("relativeEnergy", value.relative_energy);
  return out;
}

void from_json(const json::Value& json, EnergyProfileSegment& out) {
  json::ObjectReader reader(json, "EnergyProfileSegment");
  reader.required("startSeconds", out.start_seconds)
      .required("endSeconds", out.end_seconds)
      .required("rmsDbfs", out.rms_dbfs)
      .required("relativeEnergy", out.relative_energy);
  reader.finish();
}

json::Value to_json(const EnergyProfile& value) {
  json::Value out = json::Value::object();
  out.set("segments", json::write(value.segments));
  out.set("dynamicRangeDb", value.dynamic_range_db);
  out.set("peakSegmentIndex", value.peak_segment_index);
  return out;
}

void from_json(const json::Value& json, EnergyProfile& out) {
  json::ObjectReader reader(json, "EnergyProfile");
  reader.required("segments", out.segments)
      .required("dynamicRangeDb", out.dynamic_range_db)
      .required("peakSegmentIndex", out.peak_segment_index);
  reader.finish();
}

json::Value to_json(const TransientProfileSegment& value) {
  json::Value out = json::Value::object();
  out.set("startSeconds", value.start_seconds);
  out.set("endSeconds", value.end_seconds);
  out.set("eventCount", value.event_count);
  out.set("relativeDensity", value.relative_density);
  return out;
}

void from_json(const json::Value& json, TransientProfileSegment& out) {
  json::ObjectReader reader(json, "TransientProfileSegment");
  reader.required("startSeconds", out.start_seconds)
      .required("endSeconds", out.end_seconds)
      .required("eventCount", out.event_count)
      .required("relativeDensity", out.relative_density);
  reader.finish();
}

json::Value to_json(const TransientProfile& value) {
  json::Value out = json::Value::object();
  out.set("segments", json::write(value.segments));
  out.set("eventsPerSecond", value.events_per_second);
  out.set("totalEvents", value.total_events);
  return out;
}

void from_json(const json::Value& json, TransientProfile& out) {
  json::ObjectReader reader(json, "TransientProfile");
  reader.required("segments", out.segments)
      .required("eventsPerSecond", out.events_per_second)
      .required("totalEvents", out.total_events);
  reader.finish();
}

json::Value to_json(const MusicalAnalysisResult& value) {
  json::Value out = json::Value::object();
  out.set("analyzedSeconds", value.analyzed_seconds);
  out.set("bpm", json::write(value.bpm));
  out.set("key", json::write(value.key));
  out.set("loopInspector", to_json(value.loop_inspector));
  out.set("energyProfile", json::write(value.energy_profile));
  out.set("transientProfile", json::write(value.transient_profile));
  return out;
}

void from_json(const json::Value& json, MusicalAnalysisResult& out) {
  json::ObjectReader reader(json, "MusicalAnalysisResult");
  reader.required("analyzedSeconds", out.analyzed_seconds)
      .optional("bpm", out.bpm)
      .optional("key", out.key)
      .required("loopInspector", out.loop_inspector)
      // The positional form may stop after the loop check or the energy profile.
      .optional("energyProfile", out.energy_profile)
      .array_omissible()
      .optional("transientProfile", out.transient_profile)
      .array_omissible();
  reader.finish();
}

}  // namespace quenbar::audio::musical_inspector
