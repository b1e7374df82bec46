/*
 * Holds the plain value types that carry the outcome of a musical analysis, together with the
 * descriptions that map them to JSON. MusicalAnalysisResult is the root and nests the tempo, key,
 * loop and profile structs by value, so a copy shares nothing with its source. Each enum has a
 * table of name and value pairs, handed out by a json_variants overload, and each struct has a
 * json_record overload listing its members. These overloads take a json::Tag of the type and sit
 * in the type's own namespace, where argument-dependent lookup can find them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::audio::musical_inspector {

// Semitones above C; the order is the one the key estimation indexes by.
enum class PitchClass : std::uint8_t {
  // Values run implicitly from C = 0 to B = 11, so A is 9; inserting or moving an entry shifts
  // every later one and breaks indexing by pitch class.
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

  // Memberwise and exact: doubles are compared without tolerance, a NaN makes two estimates
  // unequal, and alternatives must match in order as well as content.
  bool operator==(const BpmEstimate&) const = default;
};

// Defined ahead of KeyEstimate because std::optional needs the complete type for its member. It
// has no confidence of its own.
struct KeyCandidate {
  PitchClass tonic = PitchClass::C;
  MusicalMode mode = MusicalMode::Major;

  bool operator==(const KeyCandidate&) const = default;
};

struct KeyEstimate {
  PitchClass tonic = PitchClass::C;
  MusicalMode mode = MusicalMode::Major;
  double confidence = 0.0;
  // Empty means no second key is given, which the default C major inside a KeyCandidate could not
  // express by itself.
  std::optional<KeyCandidate> alternative;

  bool operator==(const KeyEstimate&) const = default;
};

struct LoopInspectionResult {
  // The default result is a complete "not applicable" answer: no beats, bars or timing, and a
  // discontinuity of 0.0, below the 0.08 threshold, in line with boundary_risk being false.
  LoopInspectionStatus status = LoopInspectionStatus::NotApplicable;
  // The four optional members keep "not determined" apart from a real zero; a drift of 0.0 ms is a
  // measurement, an empty one is not.
  std::optional<std::uint32_t> nearest_beats;
  std::optional<std::uint32_t> nearest_bars;
  std::optional<double> timing_drift_ms;
  std::optional<double> timing_tolerance_ms;
  double boundary_discontinuity = 0.0;
  double boundary_threshold = 0.08;
  // Stored rather than derived from the two values above, so code that changes either of them must
  // set this too.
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
  // Index into segments. The default 0 is also what an empty profile holds, so check that segments
  // is not empty before using it.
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
  // Kept beside the segments' own event_count values; nothing in this struct ties the total to
  // their sum.
  std::uint32_t total_events = 0;

  bool operator==(const TransientProfile&) const = default;
};

struct MusicalAnalysisResult {
  double analyzed_seconds = 0.0;
  std::optional<BpmEstimate> bpm;
  std::optional<KeyEstimate> key;
  // Not optional, unlike its neighbours: the lack of a loop verdict is told by its status, so
  // readers can use it without a presence test.
  LoopInspectionResult loop_inspector;
  std::optional<EnergyProfile> energy_profile;
  std::optional<TransientProfile> transient_profile;

  bool operator==(const MusicalAnalysisResult&) const = default;
};

// The exact strings of the JSON form ("cSharp", "minor", "goodCandidate", ...).
std::string_view to_string(PitchClass value);
std::string_view to_string(MusicalMode value);
std::string_view to_string(LoopInspectionStatus value);

// Each string is paired with its enumerator explicitly, so the row order does not set the values,
// but a new enumerator needs its own row. Being inline, the table is one object shared by all
// source files that include it.
inline constexpr json::Variant<PitchClass> kPitchClasses[] = {
    {"c", PitchClass::C},           {"cSharp", PitchClass::CSharp}, {"d", PitchClass::D},
    {"dSharp", PitchClass::DSharp}, {"e", PitchClass::E},           {"f", PitchClass::F},
    {"fSharp", PitchClass::FSharp}, {"g", PitchClass::G},           {"gSharp", PitchClass::GSharp},
    {"a", PitchClass::A},           {"aSharp", PitchClass::ASharp}, {"b", PitchClass::B},
};
// Returns a reference to the array itself, so its length stays part of the deduced type; returning
// by plain auto would decay it to a pointer.
constexpr const auto& json_variants(json::Tag<PitchClass>) {
  return kPitchClasses;
}

inline constexpr json::Variant<MusicalMode> kMusicalModes[] = {
    {"major", MusicalMode::Major},
    {"minor", MusicalMode::Minor},
};
constexpr const auto& json_variants(json::Tag<MusicalMode>) {
  return kMusicalModes;
}

inline constexpr json::Variant<LoopInspectionStatus> kLoopStatuses[] = {
    {"goodCandidate", LoopInspectionStatus::GoodCandidate},
    {"attention", LoopInspectionStatus::Attention},
    {"tempoUnavailable", LoopInspectionStatus::TempoUnavailable},
    {"notApplicable", LoopInspectionStatus::NotApplicable},
};
constexpr const auto& json_variants(json::Tag<LoopInspectionStatus>) {
  return kLoopStatuses;
}

// Writing gives every member in declared order, absent values as null. Reading accepts the
// object form (any member order, unknown keys skipped) and the positional array form.

inline auto json_record(json::Tag<BpmEstimate>) {
  // The JSON names are separate from the member names: renaming a C++ member leaves the format
  // alone, while editing a string changes it. The order of entries matters too, since it sets both
  // the written order and the positions in the array form.
  return json::record("BpmEstimate", json::required("value", &BpmEstimate::value),
                      json::required("confidence", &BpmEstimate::confidence),
                      json::required("alternatives", &BpmEstimate::alternatives));
}

inline auto json_record(json::Tag<KeyCandidate>) {
  return json::record("KeyCandidate", json::required("tonic", &KeyCandidate::tonic),
                      json::required("mode", &KeyCandidate::mode));
}

inline auto json_record(json::Tag<KeyEstimate>) {
  // The nested tonic, mode and alternative rely on the descriptions of their own types, so
  // "alternative" is either null or a whole KeyCandidate.
  return json::record("KeyEstimate", json::required("tonic", &KeyEstimate::tonic),
                      json::required("mode", &KeyEstimate::mode),
                      json::required("confidence", &KeyEstimate::confidence),
                      json::optional("alternative", &KeyEstimate::alternative));
}

inline auto json_record(json::Tag<LoopInspectionResult>) {
  using L = LoopInspectionResult;
  // Members held in std::optional are declared optional and the rest required, so an unset
  // nearest_beats is written as null while status is present in every result.
  return json::record("LoopInspectionResult", json::required("status", &L::status),
                      json::optional("nearestBeats", &L::nearest_beats),
                      json::optional("nearestBars", &L::nearest_bars),
                      json::optional("timingDriftMs", &L::timing_drift_ms),
                      json::optional("timingToleranceMs", &L::timing_tolerance_ms),
                      json::required("boundaryDiscontinuity", &L::boundary_discontinuity),
                      json::required("boundaryThreshold", &L::boundary_threshold),
                      json::required("boundaryRisk", &L::boundary_risk));
}

inline auto json_record(json::Tag<EnergyProfileSegment>) {
  using S = EnergyProfileSegment;
  return json::record("EnergyProfileSegment", json::required("startSeconds", &S::start_seconds),
                      json::required("endSeconds", &S::end_seconds),
                      json::required("rmsDbfs", &S::rms_dbfs),
                      json::required("relativeEnergy", &S::relative_energy));
}

inline auto json_record(json::Tag<EnergyProfile>) {
  return json::record("EnergyProfile", json::required("segments", &EnergyProfile::segments),
                      json::required("dynamicRangeDb", &EnergyProfile::dynamic_range_db),
                      json::required("peakSegmentIndex", &EnergyProfile::peak_segment_index));
}

inline auto json_record(json::Tag<TransientProfileSegment>) {
  using S = TransientProfileSegment;
  return json::record("TransientProfileSegment", json::required("startSeconds", &S::start_seconds),
                      json::required("endSeconds", &S::end_seconds),
                      json::required("eventCount", &S::event_count),
                      json::required("relativeDensity", &S::relative_density));
}

inline auto json_record(json::Tag<TransientProfile>) {
  // The segments go through TransientProfileSegment's own record, so a field added there needs no
  // change here.
  return json::record("TransientProfile", json::required("segments", &TransientProfile::segments),
                      json::required("eventsPerSecond", &TransientProfile::events_per_second),
                      json::required("totalEvents", &TransientProfile::total_events));
}

inline auto json_record(json::Tag<MusicalAnalysisResult>) {
  using M = MusicalAnalysisResult;
  // The positional form may stop after the loop check or the energy profile.
  return json::record("MusicalAnalysisResult",
                      json::required("analyzedSeconds", &M::analyzed_seconds),
                      json::optional("bpm", &M::bpm), json::optional("key", &M::key),
                      json::required("loopInspector", &M::loop_inspector),
                      json::optional("energyProfile", &M::energy_profile).array_omissible(),
                      json::optional("transientProfile", &M::transient_profile).array_omissible());
}

}  // namespace quenbar::audio::musical_inspector
