// Whole-inspector behaviour on synthesised material with a known answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"
#include "core/audio/musical_inspector/test_signals.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

using test_signals::analyse;

// The hat patterns of the drum loops below: every eighth, or every sixteenth, of a bar of four.
const std::vector<int> kEighthHats{0, 2, 4, 6, 8, 10, 12, 14};
const std::vector<int> kSixteenthHats{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(MusicalMaterial, ClickTracksGiveTheirTempoWithHalfAndDouble) {
  struct Case {
    std::uint32_t rate;
    double bpm;
    double expected;
    std::vector<double> alternatives;
  };
  // At 100 BPM the pulse fits 50 BPM exactly as well and 50 ranks first; 100
  // replaces it for lying nearer 120. At 150 BPM, 50 and 75 compete likewise.
  const Case cases[] = {
      {44100, 100.0, 100.0, {50.0, 200.0}}, {48000, 100.0, 100.0, {50.0, 200.0}},
      {8000, 100.0, 100.0, {50.0, 200.0}},  {192000, 100.0, 100.0, {50.0, 200.0}},
      {44100, 60.0, 60.0, {120.0}},         {44100, 75.0, 75.0, {150.0}},
      {44100, 150.0, 150.0, {75.0}},        {44100, 125.0, 125.0, {62.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.bpm) + " BPM");
    const MusicalAnalysisResult result =
        analyse(test_signals::click_track(c.bpm, 20.0, c.rate), c.rate);
    ASSERT_TRUE(result.bpm);
    EXPECT_EQ(result.bpm->value, c.expected);
    EXPECT_EQ(result.bpm->alternatives, c.alternatives);
    EXPECT_GE(result.bpm->confidence, 0.25);
    EXPECT_LE(result.bpm->confidence, 1.0);
    EXPECT_FALSE(result.key) << "a click has no key";
  }
}

TEST(MusicalMaterial, DrumPatternsGiveTheBeatAListenerTaps) {
  using test_signals::DrumFeel;
  struct Case {
    double bpm;
    DrumFeel feel;
  };
  // A straight pattern repeats more strongly every two beats than every beat,
  // and a half-time feel every two beats than every beat or every eighth; the
  // beat still wins, slow or fast.
  const Case cases[] = {
      {70.0, DrumFeel::Straight},  {90.0, DrumFeel::Straight},  {120.0, DrumFeel::Straight},
      {128.0, DrumFeel::Straight}, {140.0, DrumFeel::Straight}, {174.0, DrumFeel::Straight},
      {90.0, DrumFeel::HalfTime},  {120.0, DrumFeel::HalfTime}, {140.0, DrumFeel::HalfTime},
      {174.0, DrumFeel::HalfTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bpm) + " BPM" +
                 (c.feel == DrumFeel::HalfTime ? ", half-time" : ", straight"));
    const MusicalAnalysisResult result =
        analyse(test_signals::drum_pattern(c.bpm, 20.0, 44100, c.feel), 44100);
    ASSERT_TRUE(result.bpm);
    EXPECT_NEAR(result.bpm->value, c.bpm, 0.01 * c.bpm);
    EXPECT_FALSE(result.key) << "drums alone have no key";
  }
}

TEST(MusicalMaterial, SteadyPulsesReadTheirTempoToATenth) {
  // One beat's lag is read to about a frame (40 ms), which alone is a percent
  // off at these tempos; the tenth needs the period itself refined.
  using test_signals::DrumFeel;
  struct Case {
    const char* name;
    std::vector<double> samples;
    double bpm;
  };
  const Case cases[] = {
      {"clicks at 128", test_signals::click_track(128.0, 30.0, 44100), 128.0},
      {"clicks at 177", test_signals::click_track(177.0, 30.0, 44100), 177.0},
      {"clicks at 93.5", test_signals::click_track(93.5, 30.0, 44100), 93.5},
      {"drums at 128", test_signals::drum_pattern(128.0, 30.0, 44100), 128.0},
      {"drums at 150", test_signals::drum_pattern(150.0, 30.0, 44100), 150.0},
      {"drums at 121.3", test_signals::drum_pattern(121.3, 30.0, 44100), 121.3},
      {"half-time drums at 87", test_signals::drum_pattern(87.0, 30.0, 44100, DrumFeel::HalfTime),
       87.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result = analyse(c.samples, 44100);
    ASSERT_TRUE(result.bpm);
    EXPECT_EQ(result.bpm->value, c.bpm);
  }
}

TEST(MusicalMaterial, SlowGroovesWithQuietHatsAreNotDoubled) {
  // Loud kicks and snares with hats far below them, as recorded kits are
  // often mixed: a half-time groove and sixteenth hats at a slow tempo read
  // their written tempo, not twice it.
  struct Case {
    const char* name;
    double bpm;
    test_signals::DrumSteps steps;
  };
  const Case cases[] = {
      {"half-time at 80", 80.0, {{0, 10}, {8}, kEighthHats, 0.35, 0.6}},
      {"sixteenth hats at 108", 108.0, {{0, 7, 8}, {4, 12}, kSixteenthHats, 0.35, 0.6}},
      {"sixteenth hats at 95", 95.0, {{0, 7, 8}, {4, 12}, kSixteenthHats, 0.35, 0.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result =
        analyse(test_signals::drum_loop(c.bpm, 30.0, 44100, c.steps), 44100);
    ASSERT_TRUE(result.bpm);
    EXPECT_EQ(result.bpm->value, c.bpm);
  }
}

TEST(MusicalMaterial, RecordedKitGroovesReadTheirWrittenTempo) {
  // Where the kick, the snare and the hats fall tells the beat: hats on every
  // sixteenth subdivide it, a breakbeat's off-beat kicks and late snare do not
  // make it twice as fast or twice as slow, and a fast kick and snare
  // alternating on the beats are not read as half. The other octave stays
  // among the alternatives.
  const test_signals::DrumSteps breakbeat{{0, 6, 10}, {4, 12, 15}, kEighthHats, 1.0, 0.6};
  struct Case {
    const char* name;
    double bpm;
    test_signals::DrumSteps steps;
    double other_octave;
  };
  const Case cases[] = {
      {"breakbeat at 87", 87.0, breakbeat, 174.0},
      {"breakbeat at 87 with quiet hats, its kicks three eighths apart",
       87.0,
       {{0, 6, 10}, {4, 12, 15}, kEighthHats, 0.35, 0.6},
       174.0},
      {"breakbeat at 100 with quiet hats",
       100.0,
       {{0, 6, 10}, {4, 12, 15}, kEighthHats, 0.35, 0.6},
       50.0},
      {"sixteenth hats over kick and snare at 95",
       95.0,
       {{0, 7, 8}, {4, 12}, kSixteenthHats, 1.0, 0.6},
       190.0},
      {"sixteenth hats at 174", 174.0, {{0, 7, 8}, {4, 12}, kSixteenthHats, 0.35, 0.6}, 87.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result =
        analyse(test_signals::drum_loop(c.bpm, 30.0, 44100, c.steps), 44100);
    ASSERT_TRUE(result.bpm);
    EXPECT_EQ(result.bpm->value, c.bpm);
    // Twice or half the exact tempo, rounded on its own.
    const std::vector<double>& alternatives = result.bpm->alternatives;
    EXPECT_TRUE(std::any_of(alternatives.begin(), alternatives.end(),
                            [&](double bpm) { return std::abs(bpm - c.other_octave) <= 0.2; }));
  }
}

TEST(MusicalMaterial, DrumsWithPitchedTomsHaveNoKeyButChordsOverThemDo) {
  // Each tom rings a clear pitch for half a second; only held notes make a key.
  const std::vector<double> kit = test_signals::drums_with_tom_fills(100.0, 24.0, 44100);
  const MusicalAnalysisResult drums = analyse(kit, 44100);
  EXPECT_FALSE(drums.key);
  ASSERT_TRUE(drums.bpm);
  EXPECT_EQ(drums.bpm->value, 100.0);

  // i-iv-V-i in A minor over the same kit, a chord a bar.
  std::vector<std::vector<int>> chords;
  while (chords.size() < 10) {
    for (const std::vector<int>& chord : std::vector<std::vector<int>>{
             {45, 60, 64, 69}, {50, 62, 65, 69}, {52, 64, 68, 71}, {45, 60, 64, 69}}) {
      chords.push_back(chord);
    }
  }
  std::vector<double> music = test_signals::rich_chord_progression(chords, 2.4, 44100);
  music.resize(kit.size(), 0.0);
  for (std::size_t i = 0; i < music.size(); ++i) {
    music[i] += kit[i];
  }
  const MusicalAnalysisResult with_chords = analyse(music, 44100);
  ASSERT_TRUE(with_chords.key);
  EXPECT_EQ(with_chords.key->tonic, PitchClass::A);
  EXPECT_EQ(with_chords.key->mode, MusicalMode::Minor);
}

TEST(MusicalMaterial, IdenticalChannelsAnalyseLikeOne) {
  const std::vector<double> clicks = test_signals::click_track(100.0, 8.0, 44100);
  EXPECT_EQ(analyse(clicks, 44100, 2), analyse(clicks, 44100, 1));
}

TEST(MusicalMaterial, HeldChordsAndScalesGiveTheirKeyAndMode) {
  using Chords = std::vector<std::vector<int>>;
  const auto scale = [](std::initializer_list<int> notes) {
    Chords out;
    for (const int note : notes) {
      out.push_back({note});
    }
    return out;
  };
  struct Case {
    const char* name;
    Chords chords;
    double seconds_each;
    PitchClass tonic;
    MusicalMode mode;
  };
  const Case cases[] = {
      {"I-IV-V-I in C major",
       {{60, 64, 67, 72}, {65, 69, 72, 77}, {67, 71, 74, 79}, {60, 64, 67, 72}},
       2.0,
       PitchClass::C,
       MusicalMode::Major},
      {"i-iv-V-i in A minor",
       {{57, 60, 64, 69}, {62, 65, 69, 74}, {64, 68, 71, 76}, {57, 60, 64, 69}},
       2.0,
       PitchClass::A,
       MusicalMode::Minor},
      {"C major triad", {{60, 64, 67}}, 4.0, PitchClass::C, MusicalMode::Major},
      {"C minor triad", {{60, 63, 67}}, 4.0, PitchClass::C, MusicalMode::Minor},
      {"D major scale", scale({62, 64, 66, 67, 69, 71, 73, 74}), 0.5, PitchClass::D,
       MusicalMode::Major},
      {"A harmonic minor scale", scale({69, 71, 72, 74, 76, 77, 80, 81}), 0.5, PitchClass::A,
       MusicalMode::Minor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result =
        analyse(test_signals::chord_progression(c.chords, c.seconds_each, 44100), 44100);
    ASSERT_TRUE(result.key);
    EXPECT_EQ(result.key->tonic, c.tonic);
    EXPECT_EQ(result.key->mode, c.mode);
    EXPECT_GE(result.key->confidence, 0.3);
  }
}

TEST(MusicalMaterial, BrightTonesGiveTheKeyOfTheirNotesNotOfTheirPartials) {
  // The third partial of every note sounds a fifth above it, the fifth partial
  // a third above: counted as notes, they pull the key towards the dominant.
  struct Case {
    const char* name;
    std::vector<std::vector<int>> chords;
    PitchClass tonic;
    MusicalMode mode;
  };
  const Case cases[] = {
      {"i-iv-V-i in E minor with its bass",
       {{40, 64, 67, 71}, {45, 64, 69, 72}, {47, 63, 66, 71}, {40, 64, 67, 71}},
       PitchClass::E,
       MusicalMode::Minor},
      {"I-IV-V-I in B flat major with its bass",
       {{46, 62, 65, 70}, {39, 63, 67, 70}, {41, 65, 69, 72}, {46, 62, 65, 70}},
       PitchClass::ASharp,
       MusicalMode::Major},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result =
        analyse(test_signals::rich_chord_progression(c.chords, 2.0, 44100), 44100);
    ASSERT_TRUE(result.key);
    EXPECT_EQ(result.key->tonic, c.tonic);
    EXPECT_EQ(result.key->mode, c.mode);
  }
}

TEST(MusicalMaterial, LoopCheckOnSeamlessAndBrokenLoops) {
  // Two bars at 100 BPM: 4.8 s, the clicks starting and decaying inside the file.
  const std::vector<double> seamless = test_signals::click_track(100.0, 4.8, 44100);
  const MusicalAnalysisResult good = analyse(seamless, 44100);
  ASSERT_TRUE(good.bpm);
  EXPECT_EQ(good.bpm->value, 100.0);
  EXPECT_EQ(good.loop_inspector.status, LoopInspectionStatus::GoodCandidate);
  EXPECT_EQ(good.loop_inspector.nearest_beats, 8U);
  EXPECT_EQ(good.loop_inspector.nearest_bars, 2U);
  EXPECT_EQ(good.loop_inspector.timing_drift_ms, 0.0);
  EXPECT_EQ(good.loop_inspector.timing_tolerance_ms, 24.0);
  EXPECT_FALSE(good.loop_inspector.boundary_risk);

  // The same bars ending on a held offset jump at the loop point.
  std::vector<double> stepped = seamless;
  std::fill(stepped.end() - 4410, stepped.end(), 0.5);
  const MusicalAnalysisResult jump = analyse(stepped, 44100);
  EXPECT_EQ(jump.loop_inspector.status, LoopInspectionStatus::Attention);
  EXPECT_TRUE(jump.loop_inspector.boundary_risk);
  EXPECT_GE(jump.loop_inspector.boundary_discontinuity, 0.5);

  // A tenth of a second too long: 100 ms of drift against 24 ms allowed.
  const MusicalAnalysisResult late = analyse(test_signals::click_track(100.0, 4.9, 44100), 44100);
  ASSERT_TRUE(late.bpm);
  EXPECT_EQ(late.loop_inspector.status, LoopInspectionStatus::Attention);
  EXPECT_FALSE(late.loop_inspector.boundary_risk);
  EXPECT_NEAR(*late.loop_inspector.timing_drift_ms, 100.0, 0.01);
}

TEST(MusicalMaterial, SilenceHasNoTempoKeyOrProfiles) {
  const MusicalAnalysisResult result = analyse(test_signals::silence(10.0, 44100), 44100);
  EXPECT_EQ(result.analyzed_seconds, 10.0);
  EXPECT_FALSE(result.bpm);
  EXPECT_FALSE(result.key);
  EXPECT_FALSE(result.energy_profile);
  EXPECT_FALSE(result.transient_profile);
  EXPECT_EQ(result.loop_inspector.status, LoopInspectionStatus::TempoUnavailable);
  EXPECT_EQ(result.loop_inspector.boundary_discontinuity, 0.0);
}

bool all_numbers_finite(const json::Value& value) {
  switch (value.kind()) {
    case json::Kind::Double:
    case json::Kind::Float32:
      return std::isfinite(value.as_double());
    case json::Kind::Array:
      for (const json::Value& element : value.as_array()) {
        if (!all_numbers_finite(element)) {
          return false;
        }
      }
      return true;
    case json::Kind::Object:
      for (const auto& [key, member] : value.as_object()) {
        if (!all_numbers_finite(member)) {
          return false;
        }
      }
      return true;
    default:
      return true;
  }
}

TEST(MusicalMaterial, UnusualInputGivesFiniteReadableRecords) {
  struct Case {
    const char* name;
    std::vector<double> mono;
    std::uint32_t rate;
    std::uint16_t channels;
  };
  const Case cases[] = {
      {"silence", test_signals::silence(5.0, 44100), 44100, 2},
      {"a single frame", {0.7}, 44100, 2},
      {"DC only", std::vector<double>(44100 * 6, 0.5), 44100, 1},
      {"full-scale DC beyond the clamp", std::vector<double>(44100 * 6, -4.0), 44100, 1},
      {"1 kHz sine", test_signals::sine(1000.0, 0.9, 6.0, 44100), 44100, 1},
      {"8 channels", test_signals::click_track(120.0, 6.0, 48000), 48000, 8},
      {"8 kHz", test_signals::click_track(90.0, 6.0, 8000), 8000, 1},
      {"192 kHz", test_signals::click_track(90.0, 6.0, 192000), 192000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MusicalAnalysisResult result = analyse(c.mono, c.rate, c.channels);
    const json::Value written = json::write(result);
    EXPECT_TRUE(all_numbers_finite(written)) << json::write_compact(written);
    EXPECT_EQ(json::read<MusicalAnalysisResult>(json::parse(json::write_compact(written))), result);
    EXPECT_EQ(result.energy_profile.has_value(), result.transient_profile.has_value());
  }
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
