#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenbar::audio::metrics {

// The engine's two energy windows over the frame energies of a stream: every 100 ms the
// mean of the last 400 ms (the gating blocks of integrated loudness), every second the
// mean of the last 3 s (the blocks of loudness range). The sums are running totals, so
// each frame costs the same whatever the windows' lengths.
class LoudnessWindows {
 public:
  explicit LoudnessWindows(std::uint32_t sample_rate);

  // The next frames' energies, in stream order.
  void push(const double* energies, std::size_t frames);

  [[nodiscard]] const std::vector<double>& momentary_blocks() const { return momentary_blocks_; }
  [[nodiscard]] const std::vector<double>& short_term_blocks() const { return short_term_blocks_; }

 private:
  void grow_ring(std::size_t frames);

  std::uint64_t frames_seen_ = 0;
  // Frame energies of the 3 s window; the 400 ms window is its newest part.
  std::vector<double> ring_;
  std::size_t ring_position_ = 0;      // where the next energy goes
  std::size_t momentary_leaving_ = 0;  // the energy that leaves the 400 ms window next
  std::size_t momentary_window_frames_;
  std::size_t momentary_hop_frames_;
  std::size_t momentary_hop_counter_ = 0;
  double momentary_sum_ = 0.0;
  std::size_t short_term_window_frames_;
  std::size_t short_term_hop_frames_;
  std::size_t short_term_hop_counter_ = 0;
  double short_term_sum_ = 0.0;
  std::vector<double> momentary_blocks_;
  std::vector<double> short_term_blocks_;
};

}  // namespace quenbar::audio::metrics
