#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace quenbar::audio::musical_inspector {

// One frame's pitch-class weights, summing to 1, or all zero without sound.
using FrameChroma = std::array<float, 12>;

// Frames on each side of a frame that its chord is read from (about a third
// of a second at 25 frames a second): long enough to hold a chord across a
// melody's passing notes, short enough for two chords a bar at 180 BPM.
inline constexpr std::size_t chord_window_frames = 8;

// How far the pitch-class content moves at each frame: one less the cosine
// similarity of the chroma summed over the window before the frame and the
// window from it, less the curve's mean and never below zero, so the chord
// changes stand out and the melody's steps mostly fall away. Chords mostly
// change on a bar line, so this curve repeats with the bar even where no
// drum marks it. Empty where there are too few frames.
std::vector<double> chord_change_curve(std::span<const FrameChroma> chroma,
                                       std::size_t window = chord_window_frames);

}  // namespace quenbar::audio::musical_inspector
