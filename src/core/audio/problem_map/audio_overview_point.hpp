#pragma once

#include "core/json/record.hpp"

namespace quenbar::audio::problem_map {

// One point of the overview strip: a span of consecutive 250 ms windows.
struct AudioOverviewPoint {
  double start_seconds = 0.0;
  double end_seconds = 0.0;
  double peak_dbfs = 0.0;
  double rms_dbfs = 0.0;

  bool operator==(const AudioOverviewPoint&) const = default;
};

inline auto json_record(json::Tag<AudioOverviewPoint>) {
  using P = AudioOverviewPoint;
  return json::record("AudioOverviewPoint", json::required("startSeconds", &P::start_seconds),
                      json::required("endSeconds", &P::end_seconds),
                      json::required("peakDbfs", &P::peak_dbfs),
                      json::required("rmsDbfs", &P::rms_dbfs));
}

}  // namespace quenbar::audio::problem_map
