/*
 * Checks the steps that lead from twelve pitch class sums to a named key, first each on its own
 * and then together. choose_key() is given hand-made scores for all 24 keys, profile_correlation()
 * is given profiles shifted to a known tonic, and estimate_key() is given whole chroma vectors.
 * The shifted profiles serve as ideal input, because the right answer is known from the shift.
 * Many cases sit close to a limit, so a changed threshold shows up as a failure.
 */
#include "core/audio/musical_inspector/key_estimation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

struct Score {
  unsigned tonic;
  MusicalMode mode;
  double correlation;
};

// All 24 candidates in scoring order, at `floor` unless listed.
std::vector<ScoredKey> candidates(std::initializer_list<Score> scores, double floor = 0.0) {
  // The order is C major, C minor, C sharp major and so on, whatever the order of the listed
  // scores. The tie cases below depend on this.
  std::vector<ScoredKey> all;
  for (unsigned tonic = 0; tonic < 12; ++tonic) {
    for (const MusicalMode mode : {MusicalMode::Major, MusicalMode::Minor}) {
      double correlation = floor;
      for (const Score& score : scores) {
        if (score.tonic == tonic && score.mode == mode) {
          correlation = score.correlation;
        }
      }
      all.push_back({tonic, mode, correlation});
    }
  }
  return all;
}

constexpr auto major = MusicalMode::Major;
constexpr auto minor = MusicalMode::Minor;

TEST(ChooseKey, NeedsAClearEnoughWinner) {
  struct Case {
    const char* name;
    std::vector<ScoredKey> scores;
    std::optional<KeyEstimate> expected;
  };
  // Confidence is 0.6 x best + 1.5 x margin, capped at 1 and rounded to two decimals, so the first
  // case's 0.345 becomes 0.35. The limits act separately: a margin of 0.01 fails although its
  // confidence would be 0.315, and a best of 0.34 fails although its margin over the floor is 0.34
  // and its confidence would be 0.71. With 0.4 against 0.38 the sum is 0.24 + 0.03 = 0.27. With
  // 0.8 against 0.5 it is 0.48 + 0.45 = 0.93.
  const Case cases[] = {
      {"margin 0.03: 0.6 x 0.5 + 1.5 x 0.03", candidates({{0, major, 0.5}, {9, minor, 0.47}}),
       KeyEstimate{PitchClass::C, major, 0.35, KeyCandidate{PitchClass::A, minor}}},
      {"margin 0.01 is too small", candidates({{0, major, 0.5}, {9, minor, 0.49}}), std::nullopt},
      {"best 0.34 is too weak", candidates({{0, major, 0.34}}), std::nullopt},
      {"confidence 0.27 is too low", candidates({{0, major, 0.4}, {7, major, 0.38}}), std::nullopt},
      {"confidence capped at 1, runner-up under 0.2 not named",
       candidates({{4, minor, 0.9}, {7, major, 0.19}}),
       KeyEstimate{PitchClass::E, minor, 1.0, std::nullopt}},
      {"equal runners-up: the lower tonic first",
       candidates({{4, minor, 0.8}, {7, major, 0.5}, {0, minor, 0.5}}),
       KeyEstimate{PitchClass::E, minor, 0.93, KeyCandidate{PitchClass::C, minor}}},
      {"equal runners-up: major before minor",
       candidates({{4, minor, 0.8}, {5, minor, 0.5}, {5, major, 0.5}}),
       KeyEstimate{PitchClass::E, minor, 0.93, KeyCandidate{PitchClass::F, major}}},
      {"an exact tie for first has no margin", candidates({{2, minor, 0.7}, {2, major, 0.7}}),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(choose_key(c.scores), c.expected);
  }
}

// Moves the tonic's weight from index 0 to the given pitch class, wrapping at 12: for tonic 9,
// profile[0] lands at 9 and profile[3] at 0.
std::array<double, 12> rotated(const std::array<double, 12>& profile, unsigned tonic) {
  std::array<double, 12> out{};
  for (unsigned i = 0; i < 12; ++i) {
    out[(i + tonic) % 12] = profile[i];
  }
  return out;
}

TEST(ProfileCorrelation, IsPearsonAgainstTheProfileRotatedToTheTonic) {
  EXPECT_NEAR(profile_correlation(major_key_profile, major_key_profile, 0), 1.0, 1e-12);
  EXPECT_NEAR(profile_correlation(rotated(minor_key_profile, 9), minor_key_profile, 9), 1.0, 1e-12);
  // The same chroma against a tonic one semitone off must score clearly lower, which shows that
  // the rotation goes the right way.
  EXPECT_LT(profile_correlation(rotated(minor_key_profile, 9), minor_key_profile, 8), 0.9);

  std::array<double, 12> inverted{};
  for (unsigned i = 0; i < 12; ++i) {
    inverted[i] = -major_key_profile[i];
  }
  EXPECT_NEAR(profile_correlation(inverted, major_key_profile, 0), -1.0, 1e-12);

  std::array<double, 12> flat{};
  flat.fill(3.0);
  // Equal values have no variance, so Pearson's formula would be 0 / 0. The result is defined as 0
  // instead of NaN.
  EXPECT_EQ(profile_correlation(flat, major_key_profile, 0), 0.0);
}

TEST(EstimateKey, NamesTheKeyWhoseProfileTheChromaFollows) {
  const auto g_major = estimate_key(rotated(major_key_profile, 7), 100);
  ASSERT_TRUE(g_major);
  EXPECT_EQ(g_major->tonic, PitchClass::G);
  EXPECT_EQ(g_major->mode, major);

  const auto fsharp_minor = estimate_key(rotated(minor_key_profile, 6), 100);
  ASSERT_TRUE(fsharp_minor);
  EXPECT_EQ(fsharp_minor->tonic, PitchClass::FSharp);
  EXPECT_EQ(fsharp_minor->mode, minor);
  EXPECT_GE(fsharp_minor->confidence, 0.3);
  EXPECT_LE(fsharp_minor->confidence, 1.0);
}

TEST(EstimateKey, GivesNoKeyWithoutEvidence) {
  std::array<double, 12> two_classes{};
  // The strongest class is 10, so a class needs 0.8 to count. 0.79 leaves two classes, and raising
  // it to 0.8 below makes three.
  two_classes[0] = 10.0;
  two_classes[7] = 8.0;
  two_classes[4] = 0.79;  // under 8 % of the strongest
  std::array<double, 12> flat{};
  flat.fill(1.0);
  // The mean is 12.2 / 12, about 1.017, which puts the ratio at about 1.18.
  flat[0] = 1.2;  // peak / mean just under 1.25

  EXPECT_FALSE(estimate_key(major_key_profile, 3)) << "fewer than 4 chroma frames";
  EXPECT_TRUE(estimate_key(major_key_profile, 4));
  EXPECT_FALSE(estimate_key(std::array<double, 12>{}, 100)) << "no chroma at all";
  EXPECT_FALSE(estimate_key(two_classes, 100)) << "two strong pitch classes";
  two_classes[4] = 0.8;
  EXPECT_TRUE(estimate_key(two_classes, 100)) << "a third at 8 % counts";
  EXPECT_FALSE(estimate_key(flat, 100)) << "no clear peak";
}

TEST(HoldsNotes, NeedsAFewPercentOfTheSoundInSustainedPeaks) {
  // 15 of 500 is 3 % and passes, 2.5 of 500 is 0.5 % and does not. With no frames at all the share
  // cannot be formed, and the answer is no.
  EXPECT_TRUE(holds_notes(0.03 * 500, 500));
  EXPECT_FALSE(holds_notes(0.005 * 500, 500)) << "a drum loop's long tom rings";
  EXPECT_FALSE(holds_notes(0.0, 0)) << "no frame with sound";
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
