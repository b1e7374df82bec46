/*
 * Builds pairs of small spectrum snapshots by hand and checks the comparison made from them, first
 * as a structure and then as JSON. The snapshots vary only in overall level and in two bands,
 * "low" and "high", so each expected number can be worked out from the arguments. A band value may
 * be absent, and the tests follow that absence from the input through the difference to a JSON
 * null.
 */
#include "core/audio/spectrum/spectrum_comparison.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "core/json/writer.hpp"

namespace quenbar::audio::spectrum {
namespace {

SpectrumSnapshot snapshot(double level, std::optional<double> low, std::optional<double> high) {
  SpectrumSnapshot out;
  out.sample_rate = 44100;
  out.analyzed_seconds = 1.5;
  out.level_dbfs = level;
  out.bins = {{20.98, -3.5}};
  out.bands = {{"low", 20.0, 120.0, low}, {"high", 6000.0, 20000.0, high}};
  return out;
}

TEST(BuildSpectrumComparison, ComparesBandsAndLevelsFromRoundedValues) {
  const SpectrumComparisonResult result =
      build_spectrum_comparison(snapshot(-20.13, -3.21, 1.0), snapshot(-14.1, -4.0, std::nullopt));
  // The level match is B minus A, -14.1 - (-20.13) = 6.03, while a band difference is A minus B,
  // -3.21 - (-4.0) = 0.79.
  EXPECT_EQ(result.a_to_b_level_match_db, 6.03);
  ASSERT_EQ(result.band_differences.size(), 5U);
  EXPECT_EQ(result.band_differences[0].id, "low");
  EXPECT_EQ(result.band_differences[0].difference_db, 0.79);
  // "lowMid" to "highMid" are missing from both sides, "high" has no value on B.
  for (std::size_t i = 1; i < 5; ++i) {
    // This tests that no value is present; a difference of 0.0 would fail here.
    EXPECT_FALSE(result.band_differences[i].difference_db) << result.band_differences[i].id;
  }
  EXPECT_EQ(result.band_differences[4].id, "high");
  EXPECT_EQ(result.a, snapshot(-20.13, -3.21, 1.0));
}

TEST(BuildSpectrumComparison, IdenticalSidesDifferByNothing) {
  const SpectrumComparisonResult result =
      build_spectrum_comparison(snapshot(-9.0, 2.5, -1.25), snapshot(-9.0, 2.5, -1.25));
  EXPECT_EQ(result.a_to_b_level_match_db, 0.0);
  EXPECT_EQ(result.band_differences[0].difference_db, 0.0);
  EXPECT_EQ(result.band_differences[4].difference_db, 0.0);
}

TEST(SpectrumComparisonJson, WritesMembersInDeclaredOrderWithNulls) {
  const SpectrumComparisonResult result = build_spectrum_comparison(
      snapshot(-20.0, -3.0, std::nullopt), snapshot(-14.0, -4.0, std::nullopt));
  const std::string side_a =
      R"({"sampleRate":44100,"analyzedSeconds":1.5,"levelDbfs":-20.0,"bins":[{"frequencyHz":20.98,"relativeDb":-3.5}],)"
      R"("bands":[{"id":"low","startHz":20.0,"endHz":120.0,"relativeDb":-3.0},)"
      R"({"id":"high","startHz":6000.0,"endHz":20000.0,"relativeDb":null}]})";
  const std::string written = json::write_compact(to_json(result));
  // The 5 is the length of the opening text {"a": that precedes side A.
  EXPECT_EQ(written.substr(0, 5 + side_a.size()), R"({"a":)" + side_a);
  EXPECT_NE(
      written.find(R"("aToBLevelMatchDb":6.0,"bandDifferences":[{"id":"low","differenceDb":1.0},)"
                   R"({"id":"lowMid","differenceDb":null},)"),
      std::string::npos)
      << written;
}

}  // namespace
}  // namespace quenbar::audio::spectrum
