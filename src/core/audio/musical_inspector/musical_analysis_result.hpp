#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/value.hpp"

namespace quenbar::audio::musical_inspector {

// Semitones above C; the order is the one the key estimation indexes by.
enum class PitchClass : std::uint8_t {
  C,
  CSharp,
  D,
  DSharp,
  E,
  F,
  FSharp,
  G,
  GSharp,
  A,
  ASharp,
  B
};

enum class MusicalMode : std::uint8_t { Major, Minor };

enum class LoopInspectionStatus : std::uint8_t {
  GoodCandidate,
  Attention,
  TempoUnavailable,
  NotApplicable
};

struct BpmEstimate {
  double value = 0.0;
  double confidence = 0.0;
  std::vector<double> alternatives;

  bool operator==(const BpmEstimate&) const = default;
};

struct KeyCandidate {
  PitchClass tonic = PitchClass::C;
  MusicalMode mode = MusicalMode::Major;

  bool operator==(const KeyCandidate&) const = default;
};

struct KeyEstimate {
  PitchClass tonic = PitchClass::C;
  MusicalMode mode = MusicalMode::Major;
  double confidence = 0.0;
  std::optional<KeyCandidate> alternative;

  bool operator==(const KeyEstimate&) const = default;
};

struct LoopInspectionResult {
  LoopInspectionStatus status = LoopInspectionStatus::NotApplicable;
  std::optional<std::uint32_t> nearest_beats;
  std::optional<std::uint32_t> nearest_bars;
  std::optional<double> timing_drift_ms;
  std::optional<double> timing_tolerance_ms;
  double boundary_discontinuity = 0.0;
  double boundary_threshold = 0.08;
  bool boundary_risk = false;

  bool operator==(const LoopInspectionResult&) const = default;
};

struct EnergyProfileSegment {
  double start_seconds = 0.0;
  double end_seconds = 0.0;
  double rms_dbfs = 0.0;
  double relative_energy = 0.0;

  bool operator==(const EnergyProfileSegment&) const = default;
};

struct EnergyProfile {
  std::vector<EnergyProfileSegment> segments;
  double dynamic_range_db = 0.0;
  std::uint64_t peak_segment_index = 0;

  bool operator==(const EnergyProfile&) const = default;
};

struct TransientProfileSegment {
  double start_seconds = 0.0;
  double end_seconds = 0.0;
  std::uint32_t event_count = 0;
  double relative_density = 0.0;

  bool operator==(const TransientProfileSegment&) const = default;
};

struct TransientProfile {
  std::vector<TransientProfileSegment> segments;
  double events_per_second = 0.0;
  std::uint32_t total_events = 0;

  bool operator==(const TransientProfile&) const = default;
};

struct MusicalAnalysisResult {
  double analyzed_seconds = 0.0;
  std::optional<BpmEstimate> bpm;
  std::optional<KeyEstimate> key;
  LoopInspectionResult loop_inspector;
  std::optional<EnergyProfile> energy_profile;
  std::optional<TransientProfile> transient_profile;

  bool operator==(const MusicalAnalysisResult&) const = default;
};

// The exact strings of the JSON form ("cSharp", "minor", "goodCandidate", ...).
std::string_view to_string(PitchClass value);
std::string_view to_string(MusicalMode value);
std::string_view to_string(LoopInspectionStatus value);

// Writing gives every member in declared order, absent values as null.
// Reading accepts the object form (any member order, unknown keys skipped)
// and the positional array form; failures throw json::Error with the
// reader's text ("missing field `loopInspector`", "unknown variant ...").
json::Value to_json(PitchClass value);
json::Value to_json(MusicalMode value);
json::Value to_json(LoopInspectionStatus value);
json::Value to_json(const BpmEstimate& value);
json::Value to_json(const KeyCandidate& value);
json::Value to_json(const KeyEstimate& value);
json::Value to_json(const LoopInspectionResult& value);
json::Value to_json(const EnergyProfileSegment& value);
json::Value to_json(const EnergyProfile& value);
json::Value to_json(const TransientProfileSegment& value);
json::Value to_json(const TransientProfile& value);
json::Value to_json(const MusicalAnalysisResult& value);

void from_json(const json::Value& json, PitchClass& out);
void from_json(const json::Value& json, MusicalMode& out);
void from_json(const json::Value& json, LoopInspectionStatus& out);
void from_json(const json::Value& json, BpmEstimate& out);
void from_json(const json::Value& json, KeyCandidate& out);
void from_json(const json::Value& json, KeyEstimate& out);
void from_json(const json::Value& json, LoopInspectionResult& out);
void from_json(const json::Value& json, EnergyProfileSegment& out);
void from_json(const json::Value& json, EnergyProfile& out);
void from_json(const json::Value& json, TransientProfileSegment& out);
void from_json(const json::Value& json, TransientProfile& out);
void from_json(const json::Value& json, MusicalAnalysisResult& out);

}  // namespace quenbar::audio::musical_inspector
