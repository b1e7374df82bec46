#include "core/audio/musical_inspector/tempo_estimation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

// A correlation landscape: the listed tempos score as given, every other one `floor`.
struct Landscape {
  std::map<double, double> peaks;
  double floor = 0.1;

  double operator()(double bpm) const {
    for (const auto& [tempo, correlation] : peaks) {
      if (std::abs(bpm - tempo) < 1e-9) {
        return correlation;
      }
    }
    return floor;
  }
};

struct TempoCase {
  const char* name;
  Landscape landscape;
  std::optional<BpmEstimate> expected;
};

TEST(ChooseTempo, PrefersTheOctaveNearest120OnlyWhenItCorrelatesThreeQuartersAsWell) {
  const TempoCase cases[] = {
      {"70 with 140 at 95 %: 140 wins",
       {{{70.0, 1.0}, {140.0, 0.95}}},
       BpmEstimate{140.0, 0.83, {70.0}}},
      {"70 with 140 at 85 %: 140 wins",
       {{{70.0, 1.0}, {140.0, 0.85}}},
       BpmEstimate{140.0, 0.89, {70.0}}},
      {"70 with 140 at 74 %: 70 stands",
       {{{70.0, 1.0}, {140.0, 0.74}}},
       BpmEstimate{70.0, 0.96, {140.0}}},
      {"200 with 100 at 92 %: 100 wins over 50",
       {{{200.0, 1.0}, {100.0, 0.92}, {50.0, 0.5}}},
       BpmEstimate{100.0, 0.85, {50.0, 200.0}}},
      {"equal correlation: the slower tempo is best",
       {{{97.0, 0.6}, {131.0, 0.6}}},
       BpmEstimate{97.0, 0.48, {48.5, 194.0}}},
      {"120 keeps both alternatives",
       {{{120.0, 0.7}}, 0.3},
       BpmEstimate{120.0, 0.8, {60.0, 240.0}}},
      {"150 has only its half", {{{150.0, 0.7}}, 0.3}, BpmEstimate{150.0, 0.8, {75.0}}},
      {"confidence 0.8 x 0.5 + 0.6 x 0.05",
       {{{100.0, 0.5}, {150.0, 0.45}}},
       BpmEstimate{100.0, 0.43, {50.0, 200.0}}},
      {"neighbours within 4 BPM are no runner-up",
       {{{100.0, 1.0}, {102.0, 0.99}, {130.0, 0.5}}},
       BpmEstimate{100.0, 1.0, {50.0, 200.0}}},
      {"confidence 0.16 is too low", {{}, 0.2}, std::nullopt},
      {"best below 0.12", {{{100.0, 0.119}}, 0.0}, std::nullopt},
  };
  for (const TempoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Landscape landscape = c.landscape;
    EXPECT_EQ(choose_tempo(landscape), c.expected);
  }
}

TEST(ChooseTempo, ScoresThe401CandidateTemposAndTheOctaves) {
  std::vector<double> asked;
  choose_tempo([&](double bpm) {
    asked.push_back(bpm);
    return bpm == 200.0 ? 1.0 : 0.5;
  });
  ASSERT_GE(asked.size(), 401U);
  EXPECT_EQ(asked.front(), 40.0);
  EXPECT_EQ(asked[400], 240.0);
  // Octaves of 200 inside the range, in list order: 50, 66.67, 100, 200.
  const std::vector<double> octaves(asked.begin() + 401, asked.end());
  ASSERT_EQ(octaves.size(), 4U);
  EXPECT_EQ(octaves[0], 50.0);
  EXPECT_NEAR(octaves[1], 200.0 / 3.0, 1e-12);
  EXPECT_EQ(octaves[2], 100.0);
  EXPECT_EQ(octaves[3], 200.0);
}

TEST(RoundTo1, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(round_to_1(89.45), 89.5);
  EXPECT_EQ(round_to_1(66.666), 66.7);
  EXPECT_EQ(round_to_1(120.04), 120.0);
}

TEST(OnsetCurveCorrelation, InterpolatesTheDelayedCurveAndIgnoresItsMean) {
  // Lag 1.5 frames: y = (c[0] + c[1]) / 2 against c[2], (c[1] + c[2]) / 2 against c[3].
  const std::vector<double> ramp{1.0, 2.0, 3.0, 4.0};
  EXPECT_NEAR(onset_curve_correlation(ramp, 1.5, 60.0), 14.5 / std::sqrt(25.0 * 8.5), 1e-12);

  std::vector<double> pulses(200, 0.0);
  for (std::size_t i = 0; i < pulses.size(); i += 10) {
    pulses[i] = 1.0;
  }
  EXPECT_NEAR(onset_curve_correlation(pulses, 25.0, 150.0), 1.0, 1e-12);  // lag 10
  EXPECT_EQ(onset_curve_correlation(pulses, 25.0, 120.0), 0.0);  // lag 12.5 never meets a pulse
  EXPECT_EQ(onset_curve_correlation(std::vector<double>(50, 0.0), 25.0, 100.0), 0.0);
}

std::vector<double> pulse_flux(std::size_t count, std::size_t period, double base = 0.01,
                               double peak = 1.0) {
  std::vector<double> flux(count, base);
  for (std::size_t i = 0; i < count; i += period) {
    flux[i] = peak;
  }
  return flux;
}

TEST(EstimateBpm, FindsThePulseOfTheFlux) {
  // A pulse every 15 frames at 25 frames per second is 100 BPM; 50 BPM explains
  // it as well and comes first, but 100 lies nearer 120.
  const auto estimate = estimate_bpm(pulse_flux(750, 15), 25.0);
  ASSERT_TRUE(estimate);
  EXPECT_EQ(estimate->value, 100.0);
  EXPECT_EQ(estimate->alternatives, (std::vector<double>{50.0, 200.0}));
  EXPECT_GE(estimate->confidence, 0.25);
  EXPECT_LE(estimate->confidence, 1.0);
}

TEST(EstimateBpm, GivesNoTempoWithoutEvidence) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<double> flux;
    double fps;
  };
  const Case cases[] = {
      {"no frame rate", pulse_flux(750, 15), 0.0},
      {"NaN frame rate", pulse_flux(750, 15), nan},
      {"infinite frame rate", pulse_flux(750, 15), infinity},
      {"no flux", {}, 25.0},
      {"under four seconds", pulse_flux(99, 15), 25.0},
      {"digital silence", std::vector<double>(750, 0.0), 25.0},
      {"a steady level", std::vector<double>(750, 0.3), 25.0},
      {"three onsets only", pulse_flux(750, 300), 25.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(estimate_bpm(c.flux, c.fps));
  }
  EXPECT_TRUE(estimate_bpm(pulse_flux(100, 15), 25.0)) << "four seconds are enough";
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
