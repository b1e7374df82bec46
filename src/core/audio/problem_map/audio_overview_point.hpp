#pragma once

#include "core/json/value.hpp"

namespace quenbar::audio::problem_map {

// One point of the overview strip: a span of consecutive 250 ms windows.
struct AudioOverviewPoint {
  double start_seconds = 0.0;
  double end_seconds = 0.0;
  double peak_dbfs = 0.0;
  double rms_dbfs = 0.0;

  bool operator==(const AudioOverviewPoint&) const = default;
};

json::Value to_json(const AudioOverviewPoint& point);
// Every member is required; throws json::Error with the reader's text.
void from_json(const json::Value& json, AudioOverviewPoint& out);

}  // namespace quenbar::audio::problem_map
