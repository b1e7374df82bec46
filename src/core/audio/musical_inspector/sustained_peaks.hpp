#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace quenbar::audio::musical_inspector {

// Notes hold a steady pitch for a good part of a second; a drum's pitched
// ring dies or glides within a few frames, and a cymbal's ringing partials lie
// above the register of notes. Fed the low spectral peaks of each frame in
// stream order, this tells how much of each frame is peaks that have held
// their pitch since several frames before.
class SustainedPeaks {
 public:
  // Peaks from this frequency up are left out: mostly cymbals and partials.
  static constexpr double highest_hz = 2000.0;
  // A peak is sustained once it has held its pitch over this many frames
  // (280 ms at 25 frames a second).
  static constexpr std::size_t frames_held = 7;

  // peaks: (frequency in Hz, weight) of one frame, by ascending frequency,
  // below highest_hz. Returns the weight of those present within 30 cents in
  // each of the frames_held - 1 frames before.
  double take(std::span<const std::pair<double, double>> peaks);

  // A frame without sound breaks every held pitch.
  void take_silence();

 private:
  // The frequencies of the last frames_held - 1 frames, frame i at slot i % size.
  std::array<std::vector<double>, frames_held - 1> history_;
  std::size_t frames_ = 0;
};

}  // namespace quenbar::audio::musical_inspector
