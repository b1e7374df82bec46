#include "core/audio/musical_inspector/chord_change.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

FrameChroma chord(std::initializer_list<std::size_t> pitch_classes) {
  FrameChroma shares{};
  for (const std::size_t pc : pitch_classes) {
    shares[pc] = 1.0F / static_cast<float>(pitch_classes.size());
  }
  return shares;
}

TEST(ChordChangeCurve, StandsOutWhereTheChordChangesAndNotForAMelodysSteps) {
  // C, A minor, F and G for 25 frames each; over each chord a melody note
  // moves every 5 frames between two of its tones, at a fifth of the weight.
  const FrameChroma chords[] = {chord({0, 4, 7}), chord({9, 0, 4}), chord({5, 9, 0}),
                                chord({7, 11, 2})};
  const std::size_t melody[][2] = {{0, 4}, {9, 4}, {5, 0}, {7, 2}};
  std::vector<FrameChroma> frames;
  for (int bar = 0; bar < 8; ++bar) {
    for (std::size_t i = 0; i < 25; ++i) {
      FrameChroma frame = chords[bar % 4];
      frame[melody[bar % 4][(i / 5) % 2]] += 0.2F;
      frames.push_back(frame);
    }
  }
  const std::vector<double> curve = chord_change_curve(frames);
  ASSERT_EQ(curve.size(), frames.size());
  for (std::size_t bar = 1; bar < 8; ++bar) {
    SCOPED_TRACE(bar);
    const std::size_t change = bar * 25;
    const auto top = std::max_element(curve.begin() + static_cast<std::ptrdiff_t>(change - 12),
                                      curve.begin() + static_cast<std::ptrdiff_t>(change + 12));
    EXPECT_EQ(static_cast<std::size_t>(top - curve.begin()), change);
    // Halfway through the chord only the melody moves: far below the change.
    EXPECT_LT(curve[change + 12], 0.2 * curve[change]);
  }
}

TEST(ChordChangeCurve, SilenceAndOneHeldChordChangeNothing) {
  const std::vector<FrameChroma> silent(100, FrameChroma{});
  const std::vector<FrameChroma> held(100, chord({2, 6, 9}));
  for (const auto* frames : {&silent, &held}) {
    const std::vector<double> curve = chord_change_curve(*frames);
    ASSERT_EQ(curve.size(), frames->size());
    EXPECT_TRUE(std::all_of(curve.begin(), curve.end(), [](double v) { return v == 0.0; }));
  }
  EXPECT_TRUE(
      chord_change_curve(std::vector<FrameChroma>(2 * chord_window_frames, chord({0}))).empty())
      << "too short for a window on each side";
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
