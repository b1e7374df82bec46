/*
 * Holds the plain values that spectrum analysis hands to the comparison and that are then written
 * as JSON. A snapshot owns its bins and bands, and a comparison result owns two snapshots plus the
 * figures derived from them. Each struct has a json_record overload that ties its members to JSON
 * keys. These overloads sit in the same namespace as the structs, so argument-dependent lookup
 * finds them through the struct type inside json::Tag.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::audio::spectrum {

struct SpectrumBin {
  double frequency_hz = 0.0;
  double relative_db = 0.0;

  bool operator==(const SpectrumBin&) const = default;
};

struct SpectrumBand {
  // The comparison finds a band by this text, so it has to match an id in spectrum_bands exactly.
  std::string id;
  double start_hz = 0.0;
  double end_hz = 0.0;
  // Empty, not zero, for a band without a value, since 0 dB would mean power equal to the
  // reference.
  std::optional<double> relative_db;

  bool operator==(const SpectrumBand&) const = default;
};

// The long-term spectrum of one file, relative to its own mean spectral power.
struct SpectrumSnapshot {
  std::uint32_t sample_rate = 0;
  double analyzed_seconds = 0.0;
  double level_dbfs = 0.0;
  std::vector<SpectrumBin> bins;
  std::vector<SpectrumBand> bands;

  // Defaulted, so doubles compare exactly, with no tolerance, and the vectors must agree in length
  // and order.
  bool operator==(const SpectrumSnapshot&) const = default;
};

struct SpectrumBandDifference {
  std::string id;
  // Positive when a is the higher side in this band.
  std::optional<double> difference_db;

  bool operator==(const SpectrumBandDifference&) const = default;
};

struct SpectrumComparisonResult {
  SpectrumSnapshot a;
  SpectrumSnapshot b;
  // Applies to a, not to b; negative when a is the louder side.
  double a_to_b_level_match_db = 0.0;
  std::vector<SpectrumBandDifference> band_differences;

  bool operator==(const SpectrumComparisonResult&) const = default;
};

// Sent to the interface only; nothing reads them back.
inline auto json_record(json::Tag<SpectrumBin>) {
  return json::record("SpectrumBin", json::required("frequencyHz", &SpectrumBin::frequency_hz),
                      json::required("relativeDb", &SpectrumBin::relative_db));
}

inline auto json_record(json::Tag<SpectrumBand>) {
  return json::record("SpectrumBand", json::required("id", &SpectrumBand::id),
                      json::required("startHz", &SpectrumBand::start_hz),
                      json::required("endHz", &SpectrumBand::end_hz),
                      json::optional("relativeDb", &SpectrumBand::relative_db));
}

inline auto json_record(json::Tag<SpectrumSnapshot>) {
  using S = SpectrumSnapshot;
  return json::record("SpectrumSnapshot", json::required("sampleRate", &S::sample_rate),
                      json::required("analyzedSeconds", &S::analyzed_seconds),
                      json::required("levelDbfs", &S::level_dbfs), json::required("bins", &S::bins),
                      json::required("bands", &S::bands));
}

inline auto json_record(json::Tag<SpectrumBandDifference>) {
  return json::record("SpectrumBandDifference", json::required("id", &SpectrumBandDifference::id),
                      json::optional("differenceDb", &SpectrumBandDifference::difference_db));
}

inline auto json_record(json::Tag<SpectrumComparisonResult>) {
  using C = SpectrumComparisonResult;
  return json::record("SpectrumComparisonResult", json::required("a", &C::a),
                      json::required("b", &C::b),
                      json::required("aToBLevelMatchDb", &C::a_to_b_level_match_db),
                      json::required("bandDifferences", &C::band_differences));
}

using json::to_json;

}  // namespace quenbar::audio::spectrum
