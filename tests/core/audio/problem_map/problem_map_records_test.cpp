/*
 * Checks the JSON form of the issue markers and overview points: the exact text written, a round
 * trip for every listed kind, and the messages for input that must be refused. Records go through
 * json::write and write_compact on the way out, and through json::parse and json::read on the way
 * in. Expected texts are compared whole, so a renamed field, a changed order or a reworded message
 * fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/problem_map/audio_issue_marker.hpp"
#include "core/audio/problem_map/audio_overview_point.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::problem_map {
namespace {

TEST(ProblemMapRecords, WriteInDeclaredOrder) {
  const AudioIssueMarker marker{
      AudioIssueKind::PhaseRisk, AudioIssueSeverity::Warning, 1.25, 2.5, -0.731, -0.1};
  EXPECT_EQ(json::write_compact(json::write(marker)),
            R"({"kind":"phaseRisk","severity":"warning","startSeconds":1.25,"endSeconds":2.5,)"
            R"("value":-0.731,"threshold":-0.1})");
  // Empty optionals are written as null rather than left out, so the output has the same set of
  // fields either way.
  AudioIssueMarker bare = marker;
  bare.value.reset();
  bare.threshold.reset();
  EXPECT_EQ(json::write_compact(json::write(bare)),
            R"({"kind":"phaseRisk","severity":"warning","startSeconds":1.25,"endSeconds":2.5,)"
            R"("value":null,"threshold":null})");
  EXPECT_EQ(json::write_compact(json::write(AudioOverviewPoint{0.0, 0.25, -120.0, -131.5})),
            R"({"startSeconds":0.0,"endSeconds":0.25,"peakDbfs":-120.0,"rmsDbfs":-131.5})");
}

// The list position doubles as the enum value, so the names must stand in declaration order. A
// kind added to the enum is not covered until its name is added here.
TEST(ProblemMapRecords, EveryKindRoundTrips) {
  const std::vector<std::string> names = {"sampleClipping",   "phaseRisk",      "dcOffset",
                                          "channelImbalance", "leadingSilence", "trailingSilence",
                                          "abruptStart",      "abruptEnd"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto kind = static_cast<AudioIssueKind>(i);
    EXPECT_EQ(to_string(kind), names[i]);
    const AudioIssueMarker marker{kind, severity_of(kind), 0.5, 0.75, 3.0, 9.0};
    EXPECT_EQ(json::read<AudioIssueMarker>(json::parse(json::write_compact(json::write(marker)))),
              marker);
  }
}

TEST(ProblemMapRecords, Reading) {
  // Fields may come in any order, an unknown field is skipped together with its nested value, and
  // integers are accepted for doubles. The absent value and threshold become empty optionals.
  const AudioIssueMarker marker = json::read<AudioIssueMarker>(json::parse(
      R"({"endSeconds":2,"note":{"a":[1]},"severity":"info","kind":"dcOffset","startSeconds":1})"));
  EXPECT_EQ(marker, (AudioIssueMarker{AudioIssueKind::DcOffset, AudioIssueSeverity::Info, 1.0, 2.0,
                                      std::nullopt, std::nullopt}));

  struct Case {
    std::string text;
    std::string error;
  };
  // Names are matched by exact case, a number does not stand for a kind, and a numeric string is
  // not converted. A repeated field is refused even when both values agree.
  const std::vector<Case> markers = {
      {R"({"kind":"SampleClipping","severity":"warning","startSeconds":0,"endSeconds":0})",
       "unknown variant `SampleClipping`, expected one of `sampleClipping`, `phaseRisk`, "
       "`dcOffset`, `channelImbalance`, `leadingSilence`, `trailingSilence`, `abruptStart`, "
       "`abruptEnd`"},
      {R"({"kind":"dcOffset","severity":"Info","startSeconds":0,"endSeconds":0})",
       "unknown variant `Info`, expected `warning` or `info`"},
      {R"({"kind":3,"severity":"info","startSeconds":0,"endSeconds":0})",
       "invalid type: integer `3`, expected variant identifier"},
      {R"({"kind":"dcOffset","severity":"info","startSeconds":0})", "missing field `endSeconds`"},
      {R"({"kind":"dcOffset","severity":"info","startSeconds":0,"endSeconds":0,"kind":"dcOffset"})",
       "duplicate field `kind`"},
      {R"({"kind":"dcOffset","severity":"info","startSeconds":0,"endSeconds":0,"value":"1"})",
       "invalid type: string \"1\", expected f64"},
      {R"("dcOffset")", "invalid type: string \"dcOffset\", expected struct AudioIssueMarker"},
  };
  for (const Case& c : markers) {
    SCOPED_TRACE(c.text);
    try {
      (void)json::read<AudioIssueMarker>(json::parse(c.text));
      // ADD_FAILURE records the failure without throwing, so the loop goes on to the remaining
      // cases.
      ADD_FAILURE() << "read did not fail";
    } catch (const json::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }

  // Unlike a marker's value and threshold, the levels of a point are required: both a missing one
  // and a null are errors.
  const std::vector<Case> points = {
      {R"({"startSeconds":0,"endSeconds":1,"peakDbfs":-3})", "missing field `rmsDbfs`"},
      {R"({"startSeconds":0,"endSeconds":1,"peakDbfs":null,"rmsDbfs":-3})",
       "invalid type: null, expected f64"},
      {R"(true)", "invalid type: boolean `true`, expected struct AudioOverviewPoint"},
  };
  for (const Case& c : points) {
    SCOPED_TRACE(c.text);
    try {
      (void)json::read<AudioOverviewPoint>(json::parse(c.text));
      ADD_FAILURE() << "read did not fail";
    } catch (const json::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
}  // namespace quenbar::audio::problem_map
