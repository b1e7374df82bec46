/*
 * Pins the JSON form of AudioAnalysisResult in both directions. A hand-built record and a literal
 * text hold the same data, so writing is checked against the text and reading against the record.
 * The tables of cases parse the text, edit the parsed value through `without` and `with`, then
 * compare the record that comes back or the exact error message. Other tests send a measured
 * result through text and back, and read the record from an array or as an optional.
 */
#include "core/audio/metrics/audio_analysis_result.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/metrics/test_signals.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::metrics {
namespace {

using problem_map::AudioIssueKind;
using problem_map::AudioIssueMarker;
using problem_map::AudioIssueSeverity;
using problem_map::AudioOverviewPoint;

// Must hold the same data as kFixtureText, so a value changed here has to change there too. The
// loudness, correlation and musical analysis members stay unset and appear as null in the text.
AudioAnalysisResult fixture() {
  AudioAnalysisResult r;
  r.sample_rate = 48000;
  r.channels = 2;
  r.sample_frames = 1000;
  // The quotient has no short decimal form, so the expected 0.020833333333333332 also checks that
  // a double is written with enough digits to be read back exactly.
  r.duration_seconds = 1000.0 / 48000.0;
  r.sample_peak = 0.5;
  r.sample_peak_dbfs = -6.02;
  r.rms = 0.0;
  r.rms_dbfs = -120.0;
  r.true_peak = 0.53;
  r.true_peak_dbtp = -5.51;
  r.true_peak_oversampling_factor = 4;
  r.overview = {AudioOverviewPoint{0.0, 0.021, -6.02, -120.0}};
  r.issue_markers = {AudioIssueMarker{AudioIssueKind::AbruptEnd, AudioIssueSeverity::Info, 0.021,
                                      0.021, -6.02, -21.94}};
  return r;
}

// Compared byte for byte with the compact writer's output. Whole-valued doubles keep their decimal
// point (-120.0) while integer members have none (48000). The adjacent literals join without
// spaces or line breaks.
const std::string kFixtureText =
    R"({"sampleRate":48000,"channels":2,"sampleFrames":1000,"durationSeconds":0.020833333333333332,)"
    R"("samplePeak":0.5,"samplePeakDbfs":-6.02,"rms":0.0,"rmsDbfs":-120.0,"integratedLufs":null,)"
    R"("truePeak":0.53,"truePeakDbtp":-5.51,"truePeakOversamplingFactor":4,"loudnessRangeLu":null,)"
    R"("stereoCorrelation":null,"overview":[{"startSeconds":0.0,"endSeconds":0.021,"peakDbfs":-6.02,)"
    R"("rmsDbfs":-120.0}],"issueMarkers":[{"kind":"abruptEnd","severity":"info","startSeconds":0.021,)"
    R"("endSeconds":0.021,"value":-6.02,"threshold":-21.94}],"musicalAnalysis":null})";

AudioAnalysisResult read_text(const std::string& text) {
  return json::read<AudioAnalysisResult>(json::parse(text));
}

// Takes the value by copy, so `base` stays intact for the next case and calls can be nested. The
// remaining members keep their order.
json::Value without(json::Value value, const std::string& key) {
  std::erase_if(value.as_object(), [&](const json::Value::Member& m) { return m.first == key; });
  return value;
}

// An existing key is overwritten in place and keeps its position. A key that is not found, such as
// "comment" in the unknown-key case, goes through `set` instead.
json::Value with(json::Value value, const std::string& key, json::Value member) {
  for (json::Value::Member& m : value.as_object()) {
    if (m.first == key) {
      m.second = std::move(member);
      return value;
    }
  }
  value.set(key, std::move(member));
  return value;
}

TEST(AudioAnalysisResult, WritesAllSeventeenMembersInOrder) {
  EXPECT_EQ(json::write_compact(json::write(fixture())), kFixtureText);
  // The indented form has the same members in the same order.
  const std::string pretty = json::write_pretty(json::write(fixture()));
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix check.
  EXPECT_EQ(pretty.rfind("{\n  \"sampleRate\": 48000,\n  \"channels\": 2,\n", 0), 0U);
  EXPECT_EQ(json::write_compact(json::parse(pretty)), kFixtureText);
}

TEST(AudioAnalysisResult, AnEngineResultRoundTrips) {
  // Ten seconds with a tone, a clipped stretch and a silent tail, so every
  // list is filled and the duration and correlation are unrounded.
  const AudioAnalysisResult original =
      testing::analyse(44100, 2, 441000, [](std::size_t f, std::size_t c) {
        // The silent tail covers roughly the last 41000 of 441000 frames, about 0.93 s.
        if (f > 400000) {
          return 0.0;
        }
        const double t = static_cast<double>(f) / 44100.0;
        // The slow swell peaks at 2.625 s, frame 115762, which lies inside the 1.4 stretch, so
        // samples there really pass full scale. Elsewhere the tone stays within 0.6.
        const double gain = f > 100000 && f < 120000 ? 1.4 : 0.6;
        return gain * std::sin(2.0 * std::numbers::pi * (c == 0 ? 220.0 : 221.0) * t) *
               (0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 2.0 * t));
      });
  // Without these checks the round trip could succeed on empty lists and nulls and show nothing
  // about how filled members are carried.
  ASSERT_FALSE(original.issue_markers.empty());
  ASSERT_TRUE(original.musical_analysis.has_value());
  ASSERT_TRUE(original.stereo_correlation.has_value());
  const json::Value written = json::write(original);
  EXPECT_EQ(read_text(json::write_compact(written)), original);
  EXPECT_EQ(read_text(json::write_pretty(written)), original);
}

TEST(AudioAnalysisResult, ReadingObjects) {
  const json::Value base = json::parse(kFixtureText);
  struct Case {
    std::string name;
    json::Value input;
    // Applied to a fresh fixture to give the expected record. An empty lambda means the edited
    // input must read exactly like the unedited one.
    std::function<void(AudioAnalysisResult&)> expected_change;
  };
  const std::vector<Case> cases = {
      {"as written", base, [](AudioAnalysisResult&) {}},
      {"without lists", without(without(base, "overview"), "issueMarkers"),
       [](AudioAnalysisResult& r) {
         // An absent list reads as empty, whereas an explicit null is refused; see "null overview"
         // in RefusesMalformedRecords.
         r.overview.clear();
         r.issue_markers.clear();
       }},
      {"without musical analysis", without(base, "musicalAnalysis"), [](AudioAnalysisResult&) {}},
      {"optional members absent",
       without(without(without(base, "integratedLufs"), "loudnessRangeLu"), "stereoCorrelation"),
       [](AudioAnalysisResult&) {}},
      {"optional members set",
       with(with(with(base, "integratedLufs", -14.2), "loudnessRangeLu", 6.5), "stereoCorrelation",
            0.123456789),
       [](AudioAnalysisResult& r) {
         r.integrated_lufs = -14.2;
         r.loudness_range_lu = 6.5;
         r.stereo_correlation = 0.123456789;
       }},
      {"an integer where a number goes", with(base, "samplePeak", 1),
       [](AudioAnalysisResult& r) { r.sample_peak = 1.0; }},
      {"unknown keys are skipped", with(base, "comment", json::Value::array({1, "x"})),
       [](AudioAnalysisResult&) {}},
      {"the largest frame count", with(base, "sampleFrames", UINT64_MAX),
       [](AudioAnalysisResult& r) { r.sample_frames = UINT64_MAX; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioAnalysisResult expected = fixture();
    c.expected_change(expected);
    const AudioAnalysisResult read = json::read<AudioAnalysisResult>(c.input);
    EXPECT_EQ(read, expected);
    // What is read is written back whole: absent optionals as null, unknown keys dropped.
    const std::string rewritten = json::write_compact(json::write(read));
    // Holds whatever the input had: 14 keys with the optional members absent, 18 with the unknown
    // key, and 17 written each time.
    EXPECT_EQ(json::parse(rewritten).as_object().size(), 17U);
    EXPECT_EQ(rewritten.find("comment"), std::string::npos);
  }
}

TEST(AudioAnalysisResult, RefusesMalformedRecords) {
  const json::Value base = json::parse(kFixtureText);
  struct Case {
    std::string name;
    json::Value input;
    // The complete what() text, so the wording of the messages is fixed too.
    std::string error;
  };
  // With both `rms` and `sampleRate` gone, the error names `sampleRate`, which comes first in the
  // record, not the key removed first. 4294967296 is one more than a 32-bit unsigned integer can
  // hold.
  const std::vector<Case> cases = {
      {"missing factor", without(base, "truePeakOversamplingFactor"),
       "missing field `truePeakOversamplingFactor`"},
      {"first missing in table order", without(without(base, "rms"), "sampleRate"),
       "missing field `sampleRate`"},
      {"null in a required member", with(base, "truePeak", json::Value()),
       "invalid type: null, expected f64"},
      {"null overview", with(base, "overview", json::Value()),
       "invalid type: null, expected a sequence"},
      {"whole rate with a decimal point", with(base, "sampleRate", 44100.0),
       "invalid type: floating point `44100.0`, expected u32"},
      {"negative channels", with(base, "channels", -1),
       "invalid value: integer `-1`, expected u16"},
      {"rate out of range", with(base, "sampleRate", std::uint64_t{4294967296}),
       "invalid value: integer `4294967296`, expected u32"},
      {"string number", with(base, "rmsDbfs", "-3.0"),
       "invalid type: string \"-3.0\", expected f64"},
      {"bad marker inside", with(base, "issueMarkers", json::Value::array({"x"})),
       "invalid type: string \"x\", expected struct AudioIssueMarker"},
      {"bad musical analysis", with(base, "musicalAnalysis", true),
       "invalid type: boolean `true`, expected struct MusicalAnalysisResult"},
      {"string", json::Value("x"),
       "invalid type: string \"x\", expected struct AudioAnalysisResult"},
      {"number", json::Value(3), "invalid type: integer `3`, expected struct AudioAnalysisResult"},
      {"boolean", json::Value(false),
       "invalid type: boolean `false`, expected struct AudioAnalysisResult"},
      {"null", json::Value(), "invalid type: null, expected struct AudioAnalysisResult"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)json::read<AudioAnalysisResult>(c.input);
      // A read that returns normally would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "read did not fail";
    } catch (const json::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// Works on text because `with` replaces an existing key and so cannot build a duplicate.
TEST(AudioAnalysisResult, DuplicateKeyInTextIsRefused) {
  std::string text = kFixtureText;
  // Position 1 is just after the opening brace, so the text starts {"rms":0.5,"sampleRate":48000
  // and the fixture's own `rms` becomes the second one.
  text.insert(1, R"("rms":0.5,)");
  try {
    (void)read_text(text);
    ADD_FAILURE() << "read did not fail";
  } catch (const json::Error& e) {
    EXPECT_EQ(std::string(e.what()), "duplicate field `rms`");
  }
}

TEST(AudioAnalysisResult, PositionalForm) {
  const json::Value base = json::parse(kFixtureText);
  // Builds an array from the first n member values in written order. Beyond the 17 members it pads
  // with nulls, so first(18) is the whole record plus one surplus null.
  const auto first = [&](std::size_t n) {
    json::Value::Array items;
    for (std::size_t i = 0; i < n && i < base.as_object().size(); ++i) {
      items.push_back(base.as_object()[i].second);
    }
    while (items.size() < n) {
      items.push_back(json::Value());
    }
    return json::Value(std::move(items));
  };

  // Fourteen values end at stereoCorrelation, so both lists fall off the end and read as empty.
  // Sixteen drop only musicalAnalysis, which is unset in the fixture anyway.
  AudioAnalysisResult without_lists = fixture();
  without_lists.overview.clear();
  without_lists.issue_markers.clear();
  EXPECT_EQ(json::read<AudioAnalysisResult>(first(14)), without_lists);
  EXPECT_EQ(json::read<AudioAnalysisResult>(first(16)), fixture());
  EXPECT_EQ(json::read<AudioAnalysisResult>(first(17)), fixture());

  struct Case {
    std::size_t length;
    std::string error;
  };
  // Thirteen values stop before stereoCorrelation. An object may leave that key out, but an array
  // this short is refused.
  for (const Case& c :
       {Case{13, "invalid length 13, expected struct AudioAnalysisResult with 17 elements"},
        Case{0, "invalid length 0, expected struct AudioAnalysisResult with 17 elements"},
        Case{18, "invalid length 18, expected fewer elements in array"}}) {
    SCOPED_TRACE(c.length);
    try {
      (void)json::read<AudioAnalysisResult>(first(c.length));
      ADD_FAILURE() << "read did not fail";
    } catch (const json::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// Null is accepted only through the optional wrapper; reading it as the bare record is an error,
// as the "null" case above shows.
TEST(AudioAnalysisResult, OptionalRecordIsNullWhenMissing) {
  EXPECT_FALSE(json::read<std::optional<AudioAnalysisResult>>(json::Value()).has_value());
  EXPECT_TRUE(json::write(std::optional<AudioAnalysisResult>{}).is_null());
  EXPECT_EQ(json::read<std::optional<AudioAnalysisResult>>(json::parse(kFixtureText)), fixture());
}

}  // namespace
}  // namespace quenbar::audio::metrics
