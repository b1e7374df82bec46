#pragma once

namespace quenbar::audio::metrics {

// How much the measurement engine works out from the frames it is given.
enum class MeasurementScope {
  // Every measure, with the problem map and the musical inspector.
  full,
  // Only the levels: peaks, RMS, loudness, loudness range and stereo correlation, each the
  // same bits as in a full measurement. No problem map and no musical analysis; for callers
  // that read nothing else, such as the player.
  levels_only,
};

}  // namespace quenbar::audio::metrics
