/*
 * Checks tempo estimation without any audio: callables stand in for correlations and kit evidence,
 * and synthetic onset curves of known period stand in for the flux. The choose_tempo tests feed it
 * hand-made scores, so its choice of metrical level, its confidence and its alternatives can be
 * checked by arithmetic. The curve tests cover correlation, accent and refinement on their own;
 * there a beat lasts frames per second x 60 / BPM frames. The estimate_bpm tests come last, on
 * whole pulse trains and on input that must yield no tempo.
 */
#include "core/audio/musical_inspector/tempo_estimation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

// A correlation landscape: the listed tempos score as given, every other one `floor`.
struct Landscape {
  // A key may lie off the half-BPM candidate grid, as 140 x 2/3 does. It then answers only when
  // that metrical level is asked for, and is no runner-up in the candidate search.
  std::map<double, double> peaks;
  // Also the runner-up where no second peak is listed: 120 at 0.7 over a floor of 0.3 has a
  // confidence of 0.8 x 0.7 + 0.6 x 0.4 = 0.8.
  double floor = 0.1;

  // Searches with a tolerance rather than by key, because metrical levels are computed from
  // another tempo and may miss the listed double by a rounding error.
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
  // Empty where the evidence must be refused. Otherwise the whole estimate has to match, including
  // the order of the alternatives: the half comes first, then the double or the dotted reading.
  std::optional<BpmEstimate> expected;
};

TEST(ChooseTempo, ReportsTheFastestLevelThatRepeatsNearlyAsWellAsTheStrongest) {
  // Confidence is 0.8 x the strongest correlation plus 0.6 x its lead over the runner-up, capped
  // at 1. It follows the strongest tempo even when a faster level is reported: 70 at 1.0 and 140
  // at 0.95 give 140 a confidence of 0.8 + 0.6 x 0.05 = 0.83. Halves and doubles count as
  // alternatives only from 40 to 240 BPM, so 70 does not offer 35 and 150 does not offer 300.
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
      {"200 with 100 at 92 %: 200 stands, however far from 120",
       {{{200.0, 1.0}, {100.0, 0.92}, {50.0, 0.5}}},
       BpmEstimate{200.0, 0.85, {100.0}}},
      {"60 with 90 at 90 %: the dotted level is a candidate",
       {{{60.0, 1.0}, {90.0, 0.9}}},
       BpmEstimate{90.0, 0.86, {45.0, 180.0}}},
      {"90 with 60 at 95 %: a slower level never replaces the strongest",
       {{{90.0, 1.0}, {60.0, 0.95}}},
       BpmEstimate{90.0, 0.83, {45.0, 180.0}}},
      {"45 split into 90 and again into 180: the beat lies between",
       {{{45.0, 1.0}, {90.0, 0.4}, {180.0, 0.35}}},
       BpmEstimate{90.0, 1.0, {45.0, 180.0}}},
      {"45 split once only: 45 stands",
       {{{45.0, 1.0}, {90.0, 0.4}}},
       BpmEstimate{45.0, 1.0, {90.0}}},
      {"equal correlation: the slower tempo is best",
       {{{97.0, 0.6}, {131.0, 0.6}}},
       BpmEstimate{97.0, 0.48, {48.5, 194.0}}},
      {"120 keeps both alternatives, its levels no higher than the rest",
       {{{120.0, 0.7}}, 0.3},
       BpmEstimate{120.0, 0.8, {60.0, 240.0}}},
      {"150 has only its half", {{{150.0, 0.7}}, 0.3}, BpmEstimate{150.0, 0.8, {75.0}}},
      {"140 with two thirds at 90 %: the room past 240 goes to the dotted reading",
       {{{140.0, 1.0}, {140.0 * 2.0 / 3.0, 0.9}}},
       BpmEstimate{140.0, 1.0, {70.0, 93.3}}},
      {"140 with two thirds at 70 %: no dotted reading",
       {{{140.0, 1.0}, {140.0 * 2.0 / 3.0, 0.7}}},
       BpmEstimate{140.0, 1.0, {70.0}}},
      {"confidence 0.8 x 0.5 + 0.6 x 0.05",
       {{{100.0, 0.5}, {130.0, 0.45}}},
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

TEST(ChooseTempo, HalvesAPulseWhoseEveryOtherOnsetIsAccented) {
  const Landscape landscape{{{70.0, 1.0}, {140.0, 0.9}}};
  // At 0.9 of the strongest, 140 would win on correlation alone. An accent of 4 on the beats of 70
  // marks every other pulse as the real beat, so 70 stays; the confidence is 0.86 both ways
  // because the landscape is the same.
  const auto accented = [](double bpm) { return bpm == 70.0 ? 4.0 : 1.0; };
  EXPECT_EQ(choose_tempo(landscape, accented), (BpmEstimate{70.0, 0.86, {140.0}}));
  const auto even = [](double) { return 1.0; };
  EXPECT_EQ(choose_tempo(landscape, even), (BpmEstimate{140.0, 0.86, {70.0}}));
}

// A kit's evidence that says the same at every tempo but the listed ones.
struct KitFixture {
  std::map<double, double> hat_accents;
  std::map<double, double> snare_correlations;
  std::map<double, double> backbeats;
  // Where given, how surely the chords change again a bar later; else unknown.
  std::map<double, double> chord_bars = {};

  // Unlike Landscape, this looks a tempo up by its exact double, so a listed key takes effect only
  // if choose_tempo asks for precisely that value; a near miss silently gets `otherwise`.
  static double at(const std::map<double, double>& values, double bpm, double otherwise) {
    const auto found = values.find(bpm);
    return found == values.end() ? otherwise : found->second;
  }
  // The returned callables capture `this`, so the fixture must outlive the evidence and must not
  // be moved while it is in use.
  KitEvidence evidence() const {
    // Filled by position: snare correlations come before hat accents here, the reverse of the
    // fixture's own fields. Swapping the two would still compile, as both take and return a
    // double.
    KitEvidence kit{[this](double bpm) { return at(snare_correlations, bpm, 0.5); },
                    [this](double bpm) { return at(hat_accents, bpm, 1.0); },
                    [this](double bpm) { return at(backbeats, bpm, 0.3); },
                    {}};
    // An empty map leaves the callable unset, which means unknown chords. Setting it regardless
    // would report 0.5 at every tempo, which is evidence of its own.
    if (!chord_bars.empty()) {
      kit.chord_bars_at = [this](double bpm) { return at(chord_bars, bpm, 0.5); };
    }
    return kit;
  }
};

TEST(ChooseTempo, AKitsBandsChooseTheMetricalLevel) {
  struct Case {
    const char* name;
    Landscape landscape;
    KitFixture kit;
    double expected;
  };
  // 100 split into 200 and again into 400, as hats on sixteenths split a beat.
  const Landscape split_twice{{{100.0, 1.0}, {200.0, 0.4}, {400.0, 0.35}}};
  // 87 split into 174 only, as a kick and a snare on alternate beats at 174.
  const Landscape split_once{{{87.0, 1.0}, {174.0, 0.5}}};
  // 50 split into 100, 200 and 400, as sixteenth hats under a bar of two beats.
  const Landscape split_thrice{{{50.0, 1.0}, {100.0, 0.4}, {200.0, 0.35}, {400.0, 0.3}}};
  // With 70 left at the floor, correlation alone keeps 140, so a result of 70 can only come from
  // the kit.
  const Landscape eighths{{{140.0, 1.0}}, 0.3};
  // 58 repeats best, but only 87 has strong bars of four beats.
  const Landscape dotted{{{58.0, 1.0}, {87.0, 0.7}, {87.0 / 4.0, 0.9}, {58.0 / 4.0, 0.3}}};
  // The kit's maps are hat accents, snare correlations, backbeats and chord bars, in that order.
  // Snare keys are the rate at which the snare itself repeats: every two beats of 70 BPM is 35,
  // every two beats of 140 is 70, so those two entries argue for halving or keeping. Chord keys
  // are beat tempos instead: a bar of four beats at 70 lasts as long as two bars at 140.
  const Case cases[] = {
      {"hats accented on the pulse: the split is its subdivision",
       split_twice,
       {{{100.0, 3.0}}, {}, {}},
       100.0},
      {"hats accented on the double: the beat lies between",
       split_twice,
       {{{200.0, 3.0}}, {}, {}},
       200.0},
      {"even hats: the prior keeps 100", split_twice, {}, 100.0},
      {"hats accented on the double, a snare only once a bar of four: half-time, kept",
       split_twice,
       {{{200.0, 3.0}}, {{100.0, 0.05}, {25.0, 0.8}}, {}},
       100.0},
      {"split three times, hats accented on the double's double: doubled twice",
       split_thrice,
       {{{200.0, 3.0}}, {}, {}},
       200.0},
      {"split three times, even hats: the prior stops at the first double",
       split_thrice,
       {},
       100.0},
      {"kicks followed by snares half a pulse later: doubled",
       split_once,
       {{}, {}, {{174.0, 0.6}}},
       174.0},
      {"kicks followed by snares a pulse later: kept", split_once, {{}, {}, {{87.0, 0.6}}}, 87.0},
      {"the snare repeats every two slower beats: halved",
       eighths,
       {{}, {{35.0, 0.8}, {70.0, 0.3}}, {}},
       70.0},
      {"the snare repeats every two pulses: kept",
       eighths,
       {{}, {{35.0, 0.3}, {70.0, 0.8}}, {}},
       140.0},
      {"a dotted pulse with weak bars: the binary level half as fast again", dotted, {}, 87.0},
      // Chords that change every bar repeat a bar later at the true level and
      // at every slower one, never half a bar later.
      {"a snare leaning to the slower beats, chords holding at both bars: kept",
       eighths,
       {{}, {{35.0, 0.65}, {70.0, 0.5}}, {}, {{70.0, 0.8}, {140.0, 0.8}}},
       140.0},
      {"the same snare, chords changing again only a bar of the slower beats later: halved",
       eighths,
       {{}, {{35.0, 0.65}, {70.0, 0.5}}, {}, {{70.0, 0.8}, {140.0, 0.1}}},
       70.0},
      {"chords a bar apart at the slower beats alone (or two bars apart at the pulse): kept",
       eighths,
       {{}, {}, {}, {{70.0, 0.9}, {140.0, 0.05}}},
       140.0},
      {"kicks followed by snares half a pulse later, chords a bar apart at the pulse: kept",
       split_once,
       {{}, {}, {{174.0, 0.4}}, {{87.0, 0.8}, {174.0, 0.1}}},
       87.0},
      {"the same kicks and snares, chords holding at both bars: doubled",
       split_once,
       {{}, {}, {{174.0, 0.4}}, {{87.0, 0.8}, {174.0, 0.8}}},
       174.0},
  };
  // The same accent at every tempo, so this argument favours no level and the differences between
  // cases come from the landscape and the kit.
  const auto even_accent = [](double) { return 1.2; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto estimate = choose_tempo(c.landscape, even_accent, {}, c.kit.evidence());
    ASSERT_TRUE(estimate);
    // Only the chosen level is compared; confidence and alternatives are covered by the table of
    // the first test.
    EXPECT_EQ(estimate->value, c.expected);
  }
}

TEST(ChooseTempo, ScoresThe401CandidateTemposThenTheMetricalLevels) {
  std::vector<double> asked;
  choose_tempo([&](double bpm) {
    // Records the order of the calls as well as the tempos, since the test tells candidates from
    // levels by position alone.
    asked.push_back(bpm);
    return bpm == 200.0 ? 1.0 : 0.5;
  });
  // Must stop the test on failure: the index 400 and the iterator at 401 below would otherwise run
  // past the end. From 40 to 240 in steps of 0.5 there are 200 / 0.5 + 1 = 401 tempos.
  ASSERT_GE(asked.size(), 401U);
  EXPECT_EQ(asked.front(), 40.0);
  EXPECT_EQ(asked[400], 240.0);
  const std::vector<double> levels(asked.begin() + 401, asked.end());
  const auto was_asked = [&](double bpm) {
    return std::any_of(levels.begin(), levels.end(),
                       [&](double tempo) { return std::abs(tempo - bpm) < 1e-9; });
  };
  EXPECT_TRUE(was_asked(400.0)) << "twice the strongest";
  EXPECT_TRUE(was_asked(300.0)) << "three halves of it";
  EXPECT_FALSE(was_asked(800.0)) << "beyond the eighths of 240 BPM";
}

// One decimal is also how computed alternatives are reported: 140 x 2/3 = 93.33 appears as 93.3.
TEST(RoundTo1, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(round_to_1(89.45), 89.5);
  EXPECT_EQ(round_to_1(66.666), 66.7);
  EXPECT_EQ(round_to_1(120.04), 120.0);
}

TEST(OnsetCurveCorrelation, InterpolatesTheDelayedCurveAndIgnoresItsMean) {
  // Lag 1.5 frames: y = (c[0] + c[1]) / 2 against c[2], (c[1] + c[2]) / 2 against c[3].
  const std::vector<double> ramp{1.0, 2.0, 3.0, 4.0};
  // The products sum to 1.5 x 3 + 2.5 x 4 = 14.5, the squares to 9 + 16 = 25 and 2.25 + 6.25 =
  // 8.5. Centring both pairs on their means first would give exactly 1, so this value shows that
  // no mean is subtracted.
  EXPECT_NEAR(onset_curve_correlation(ramp, 1.5, 60.0), 14.5 / std::sqrt(25.0 * 8.5), 1e-12);

  std::vector<double> pulses(200, 0.0);
  for (std::size_t i = 0; i < pulses.size(); i += 10) {
    pulses[i] = 1.0;
  }
  EXPECT_NEAR(onset_curve_correlation(pulses, 25.0, 150.0), 1.0, 1e-12);  // lag 10
  EXPECT_EQ(onset_curve_correlation(pulses, 25.0, 120.0), 0.0);  // lag 12.5 never meets a pulse
  // A curve without energy would make the normalisation 0 / 0; the result has to be 0, not NaN.
  EXPECT_EQ(onset_curve_correlation(std::vector<double>(50, 0.0), 25.0, 100.0), 0.0);
}

TEST(OnsetCrossCorrelation, MeetsTheFollowingCurveOneBeatLater) {
  // Kicks every 20 frames and snares 10 frames after each: at 25 frames a
  // second a snare follows every kick a beat of 150 BPM later, never one of 75.
  std::vector<double> kicks(400, 0.0);
  std::vector<double> snares(400, 0.0);
  // The bound keeps the snare's index inside the curve: the last kick is at 380, its snare at 390.
  for (std::size_t i = 0; i + 10 < kicks.size(); i += 20) {
    kicks[i] = 1.0;
    snares[i + 10] = 1.0;
  }
  EXPECT_NEAR(onset_cross_correlation(kicks, snares, 25.0, 150.0), 1.0, 1e-12);
  EXPECT_EQ(onset_cross_correlation(kicks, snares, 25.0, 75.0), 0.0);
  // Exactly 1 although the first kick has no snare before it and the last snare no kick after it:
  // only frames where both curves overlap count.
  EXPECT_EQ(onset_cross_correlation(snares, kicks, 25.0, 150.0), 1.0) << "kicks follow too";
  EXPECT_EQ(onset_cross_correlation(kicks, std::vector<double>(400, 0.0), 25.0, 150.0), 0.0);
  EXPECT_EQ(onset_cross_correlation(kicks, snares, 0.0, 150.0), 0.0);
}

// The first pulse is at frame 0. `period` must be at least 1, or the loop would never advance.
std::vector<double> pulse_flux(std::size_t count, std::size_t period, double base = 0.01,
                               double peak = 1.0) {
  std::vector<double> flux(count, base);
  for (std::size_t i = 0; i < count; i += period) {
    flux[i] = peak;
  }
  return flux;
}

TEST(OnsetAccent, ComparesTheBeatsWithTheOnsetsHalfwayBetween) {
  // Onsets every 10 frames, every other one four times stronger: at 25 frames
  // a second the beats of 75 BPM are accented four to one. Equal onsets are not.
  std::vector<double> accented(400, 0.0);
  std::vector<double> even(400, 0.0);
  for (std::size_t i = 0; i < accented.size(); i += 10) {
    // A beat of 75 BPM lasts 20 frames, so the beats meet the 1.0 onsets and the points halfway,
    // 10 frames on, meet the 0.25 ones.
    accented[i] = i % 20 == 0 ? 1.0 : 0.25;
    even[i] = 1.0;
  }
  EXPECT_NEAR(onset_accent(accented, 25.0, 75.0), 4.0, 1e-9);
  EXPECT_NEAR(onset_accent(even, 25.0, 75.0), 1.0, 1e-9);
  EXPECT_EQ(onset_accent(std::vector<double>(400, 0.0), 25.0, 75.0), 0.0);
}

// Onsets of a steady tempo, each in the frame it starts in, as the flux has them.
std::vector<double> quantised_onsets(double bpm, double frames_per_second, std::size_t count) {
  std::vector<double> curve(count, 0.0);
  const double period = frames_per_second * 60.0 / bpm;
  for (double at = 0.3; at < static_cast<double>(count); at += period) {
    // Cutting off the fraction makes the gaps uneven: at 128 BPM the period is 11.72 frames, so
    // onsets lie 11 or 12 frames apart and only their average holds the tempo.
    curve[static_cast<std::size_t>(at)] = 1.0;
  }
  return curve;
}

TEST(RefineTempo, FindsThePeriodBetweenTheFrames) {
  // 60 s of onsets; starting 2 % off the truth, on the half-BPM grid.
  for (const double bpm : {128.0, 121.3, 177.0, 87.0, 61.7}) {
    SCOPED_TRACE(bpm);
    const std::vector<double> curve = quantised_onsets(bpm, 25.0, 1500);
    // For 128 BPM the start is 130.56, put on the grid as 130.5, and 125.5 from below. A tolerance
    // of 0.02 is far finer than the 0.5 grid, so returning the nearest grid tempo would fail for
    // 121.3 and 61.7.
    EXPECT_NEAR(refine_tempo(curve, 25.0, std::round(bpm * 1.02 * 2.0) / 2.0), bpm, 0.02);
    EXPECT_NEAR(refine_tempo(curve, 25.0, std::round(bpm * 0.98 * 2.0) / 2.0), bpm, 0.02);
  }
}

TEST(RefineTempo, KeepsTheTempoWhereTheCurveIsTooShort) {
  // Three beats at 60 BPM: fewer than two beats fit twice into the curve.
  EXPECT_EQ(refine_tempo(quantised_onsets(60.0, 25.0, 75), 25.0, 60.5), 60.5);
  EXPECT_EQ(refine_tempo(std::vector<double>{}, 25.0, 100.0), 100.0);
  // This curve lasts 30 s, long enough to refine, so the zero frame rate alone is the reason to
  // keep the tempo.
  EXPECT_EQ(refine_tempo(quantised_onsets(60.0, 25.0, 750), 0.0, 60.0), 60.0);
}

TEST(EstimateBpm, FindsThePulseOfTheFlux) {
  // A pulse every 15 frames at 25 frames per second is 100 BPM; 50 BPM explains
  // it as well and comes first, but 100 is the faster level and its pulses are
  // all alike.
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
  // The cases with a bad frame rate use the flux that gives 100 BPM above, so the rate alone
  // causes the refusal. 99 frames last 3.96 s, and a pulse every 300 frames falls only at 0, 300
  // and 600.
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
  // The other side of the limit: 100 frames at 25 per second are exactly 4 s, so the bound is
  // inclusive.
  EXPECT_TRUE(estimate_bpm(pulse_flux(100, 15), 25.0)) << "four seconds are enough";
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
