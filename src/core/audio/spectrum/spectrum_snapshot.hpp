#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/value.hpp"

namespace quenbar::audio::spectrum {

struct SpectrumBin {
  double frequency_hz = 0.0;
  double relative_db = 0.0;

  bool operator==(const SpectrumBin&) const = default;
};

struct SpectrumBand {
  std::string id;
  double start_hz = 0.0;
  double end_hz = 0.0;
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

  bool operator==(const SpectrumSnapshot&) const = default;
};

struct SpectrumBandDifference {
  std::string id;
  std::optional<double> difference_db;

  bool operator==(const SpectrumBandDifference&) const = default;
};

struct SpectrumComparisonResult {
  SpectrumSnapshot a;
  SpectrumSnapshot b;
  double a_to_b_level_match_db = 0.0;
  std::vector<SpectrumBandDifference> band_differences;

  bool operator==(const SpectrumComparisonResult&) const = default;
};

// Sent to the interface only; there is no reader.
json::Value to_json(const SpectrumBin& value);
json::Value to_json(const SpectrumBand& value);
json::Value to_json(const SpectrumSnapshot& value);
json::Value to_json(const SpectrumBandDifference& value);
json::Value to_json(const SpectrumComparisonResult& value);

}  // namespace quenbar::audio::spectrum
