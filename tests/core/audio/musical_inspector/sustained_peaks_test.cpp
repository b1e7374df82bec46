#include "core/audio/musical_inspector/sustained_peaks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

using Peaks = std::vector<std::pair<double, double>>;

TEST(SustainedPeaks, CountsAPitchOnceItHasHeldForSevenFrames) {
  SustainedPeaks held;
  const Peaks note{{220.0, 1.0}, {440.0, 0.5}};
  for (std::size_t frame = 0; frame + 1 < SustainedPeaks::frames_held; ++frame) {
    EXPECT_EQ(held.take(note), 0.0) << "frame " << frame;
  }
  EXPECT_EQ(held.take(note), 1.5);
  // Within 30 cents of every earlier frame still holds; a new peak does not yet.
  EXPECT_EQ(held.take(Peaks{{220.0 * std::exp2(25.0 / 1200.0), 1.0}, {300.0, 2.0}}), 1.0);
}

TEST(SustainedPeaks, AGlideOrABreakIsNoHeldPitch) {
  // A tom sinking 20 cents a frame: each frame is near the one before, but
  // not near the frames further back.
  SustainedPeaks glide;
  double frequency = 150.0;
  double total = 0.0;
  for (int frame = 0; frame < 20; ++frame) {
    total += glide.take(Peaks{{frequency, 1.0}});
    frequency *= std::exp2(-20.0 / 1200.0);
  }
  EXPECT_EQ(total, 0.0);

  // A frame of silence breaks the note; it holds again seven frames on.
  SustainedPeaks broken;
  const Peaks note{{330.0, 1.0}};
  for (int frame = 0; frame < 10; ++frame) {
    broken.take(note);
  }
  broken.take_silence();
  for (std::size_t frame = 0; frame + 1 < SustainedPeaks::frames_held; ++frame) {
    EXPECT_EQ(broken.take(note), 0.0) << "frame " << frame;
  }
  EXPECT_EQ(broken.take(note), 1.0);
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
