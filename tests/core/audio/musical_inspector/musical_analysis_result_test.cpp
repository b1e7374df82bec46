/*
 * Checks how a musical analysis record is turned into JSON and read back, with hand-written texts
 * and one fully filled record as the known answers. Text goes through the parser into a JSON value
 * and from there into the record, and writing takes the reverse path. The tests cover the written
 * layout, round trips, tolerated input, refused input with its messages, and records given as
 * arrays instead of objects. The expected strings fix member order and number format, so
 * reordering or renaming a member of the record breaks them.
 */
#include "core/audio/musical_inspector/musical_analysis_result.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

// Holds just the members a record can't do without, so bpm, key, both profiles and four loop
// members are left out. Tests use it to see what absence turns into.
const char* const minimal_text =
    R"({"analyzedSeconds":12.5,"loopInspector":{"status":"tempoUnavailable","boundaryDiscontinuity":0.0123,)"
    R"("boundaryThreshold":0.08,"boundaryRisk":false}})";

// Parsing and record reading happen in one call, so a json::Error from either step reaches the
// caller alike.
MusicalAnalysisResult read_text(const std::string& text) {
  return json::read<MusicalAnalysisResult>(json::parse(text));
}

// Turns the outcome of a read into a string that can be compared. Only json::Error is caught;
// another exception type escapes and fails the running test.
std::string read_error(const std::string& text) {
  try {
    read_text(text);
  } catch (const json::Error& error) {
    // The return type is std::string, so the message is copied before the exception object goes
    // away.
    return error.what();
  }
  // Marks the case where nothing was thrown. Callers compare against this exact text, so it must
  // change together with them.
  return "read succeeded";
}

// Fills every optional member, so that writing it yields no null. The figures agree with each
// other: -3.5 minus -9.02 gives the range 5.52, 3 plus 6 events give 9, and 9 events in 8 s give
// 1.125, held as 1.13.
MusicalAnalysisResult full_result() {
  MusicalAnalysisResult result;
  result.analyzed_seconds = 8.0;
  result.bpm = BpmEstimate{100.0, 0.8, {50.0, 200.0}};
  result.key = KeyEstimate{PitchClass::ASharp, MusicalMode::Minor, 0.68,
                           KeyCandidate{PitchClass::CSharp, MusicalMode::Major}};
  // Filled by position, so the values must follow the declared order: status, beats, bars, drift,
  // tolerance, discontinuity, threshold, risk.
  result.loop_inspector = {LoopInspectionStatus::Attention, 8U, 2U, 30.0, 20.0, 0.51, 0.08, true};
  result.energy_profile = EnergyProfile{{{0.0, 4.0, -9.02, 0.0}, {4.0, 8.0, -3.5, 1.0}}, 5.52, 1};
  result.transient_profile = TransientProfile{{{0.0, 4.0, 3, 0.5}, {4.0, 8.0, 6, 1.0}}, 1.13, 9};
  return result;
}

TEST(MusicalAnalysisResultJson, WritesEveryMemberInDeclaredOrderWithAbsentValuesAsNull) {
  const MusicalAnalysisResult minimal = read_text(minimal_text);
  EXPECT_FALSE(minimal.bpm);
  EXPECT_FALSE(minimal.key);
  EXPECT_FALSE(minimal.energy_profile);
  EXPECT_FALSE(minimal.transient_profile);
  // The input had no bpm or nearestBeats at all, yet both come out as null: the writer keeps a
  // fixed set of members instead of dropping empty ones.
  EXPECT_EQ(
      json::write_compact(json::write(minimal)),
      R"({"analyzedSeconds":12.5,"bpm":null,"key":null,"loopInspector":{"status":"tempoUnavailable",)"
      R"("nearestBeats":null,"nearestBars":null,"timingDriftMs":null,"timingToleranceMs":null,)"
      R"("boundaryDiscontinuity":0.0123,"boundaryThreshold":0.08,"boundaryRisk":false},)"
      R"("energyProfile":null,"transientProfile":null})");

  // Floating members keep a decimal point even when whole (8.0), while counts have none (8). The
  // comparison is on text, so this difference matters.
  EXPECT_EQ(
      json::write_compact(json::write(full_result())),
      R"({"analyzedSeconds":8.0,"bpm":{"value":100.0,"confidence":0.8,"alternatives":[50.0,200.0]},)"
      R"("key":{"tonic":"aSharp","mode":"minor","confidence":0.68,"alternative":{"tonic":"cSharp","mode":"major"}},)"
      R"("loopInspector":{"status":"attention","nearestBeats":8,"nearestBars":2,"timingDriftMs":30.0,)"
      R"("timingToleranceMs":20.0,"boundaryDiscontinuity":0.51,"boundaryThreshold":0.08,"boundaryRisk":true},)"
      R"("energyProfile":{"segments":[{"startSeconds":0.0,"endSeconds":4.0,"rmsDbfs":-9.02,"relativeEnergy":0.0},)"
      R"({"startSeconds":4.0,"endSeconds":8.0,"rmsDbfs":-3.5,"relativeEnergy":1.0}],"dynamicRangeDb":5.52,)"
      R"("peakSegmentIndex":1},"transientProfile":{"segments":[{"startSeconds":0.0,"endSeconds":4.0,)"
      R"("eventCount":3,"relativeDensity":0.5},{"startSeconds":4.0,"endSeconds":8.0,"eventCount":6,)"
      R"("relativeDensity":1.0}],"eventsPerSecond":1.13,"totalEvents":9}})");
}

TEST(MusicalAnalysisResultJson, SurvivesCompactAndIndentedRoundTrips) {
  const MusicalAnalysisResult original = full_result();
  EXPECT_EQ(read_text(json::write_compact(json::write(original))), original);
  EXPECT_EQ(read_text(json::write_pretty(json::write(original))), original);
  // The written text differs from minimal_text by its added nulls, so the records are compared and
  // not the strings. Null and a missing member must read as the same empty value.
  EXPECT_EQ(read_text(json::write_compact(json::write(read_text(minimal_text)))),
            read_text(minimal_text));
}

TEST(MusicalAnalysisResultJson, ReadsMembersInAnyOrderAndSkipsUnknownOnesAtEveryLevel) {
  const MusicalAnalysisResult result = read_text(
      R"({"extra":{"deep":[1,{"x":null}]},"loopInspector":{"boundaryRisk":true,"other":[1,2],"status":"goodCandidate",)"
      R"("boundaryThreshold":0.08,"boundaryDiscontinuity":0.09,"nearestBeats":8,"timingDriftMs":null},)"
      R"("bpm":{"alternatives":[],"value":120,"note":"x","confidence":0.5},"analyzedSeconds":2,)"
      R"("key":{"mode":"major","tonic":"g","confidence":0.4,"more":{}}})");
  // The text has the integer 2, which a floating member accepts; bpm's 120 is taken the same way.
  EXPECT_EQ(result.analyzed_seconds, 2.0);
  ASSERT_TRUE(result.bpm);
  EXPECT_EQ(result.bpm->value, 120.0);
  EXPECT_TRUE(result.bpm->alternatives.empty());
  ASSERT_TRUE(result.key);
  EXPECT_EQ(result.key->tonic, PitchClass::G);
  // The alternative was left out of the key object, which leaves it empty without spoiling the key
  // itself.
  EXPECT_FALSE(result.key->alternative);
  EXPECT_EQ(result.loop_inspector.status, LoopInspectionStatus::GoodCandidate);
  EXPECT_EQ(result.loop_inspector.nearest_beats, 8U);
  // Here the member is present but null, which reads like a missing one.
  EXPECT_FALSE(result.loop_inspector.timing_drift_ms);
  EXPECT_TRUE(result.loop_inspector.boundary_risk);
}

// One refused input. The text is an owning string because many rows are joined together from
// loop_base at run time.
struct ReadFailure {
  const char* name;
  std::string text;
  std::string message;  // empty: any reader error will do
};

// Wraps the given members in the smallest outer record, so a failure can only come from the loop
// check. The members are pasted in unchanged and need their own commas.
std::string with_loop(const std::string& loop_members) {
  return R"({"analyzedSeconds":1.0,"loopInspector":{)" + loop_members + "}}";
}

// The four required loop members, without braces, so that a row can append another member
// beginning with a comma.
const std::string loop_base =
    R"("status":"attention","boundaryDiscontinuity":0.1,"boundaryThreshold":0.08,"boundaryRisk":true)";

TEST(MusicalAnalysisResultJson, RefusesMalformedRecordsWithTheReadersMessage) {
  // The row with only a null bpm lacks two required members, and the message names the one
  // declared first. A count refuses 8.0 although it is whole, and 4294967296 because it is one
  // above the largest 32-bit value. Unknown members are skipped, but a repeated one is an error.
  const ReadFailure cases[] = {
      {"loop check missing", R"({"analyzedSeconds":1.0})", "missing field `loopInspector`"},
      {"first missing member named", R"({"bpm":null})", "missing field `analyzedSeconds`"},
      {"bpm without alternatives",
       R"({"analyzedSeconds":1.0,"bpm":{"value":90.0,"confidence":0.5},"loopInspector":{)" +
           loop_base + "}}",
       "missing field `alternatives`"},
      {"tonic in another letter case",
       R"({"analyzedSeconds":1.0,"key":{"tonic":"C","mode":"major","confidence":0.5},"loopInspector":{)" +
           loop_base + "}}",
       "unknown variant `C`, expected one of `c`, `cSharp`, `d`, `dSharp`, `e`, `f`, `fSharp`, "
       "`g`, `gSharp`, `a`, "
       "`aSharp`, `b`"},
      {"mode in another letter case",
       R"({"analyzedSeconds":1.0,"key":{"tonic":"c","mode":"Major","confidence":0.5},"loopInspector":{)" +
           loop_base + "}}",
       "unknown variant `Major`, expected `major` or `minor`"},
      {"unknown status",
       with_loop(
           R"("status":"good","boundaryDiscontinuity":0.1,"boundaryThreshold":0.08,"boundaryRisk":true)"),
       "unknown variant `good`, expected one of `goodCandidate`, `attention`, `tempoUnavailable`, "
       "`notApplicable`"},
      {"nearestBeats with a fraction", with_loop(loop_base + R"(,"nearestBeats":8.0)"), ""},
      {"nearestBeats negative", with_loop(loop_base + R"(,"nearestBeats":-1)"), ""},
      {"nearestBeats beyond u32", with_loop(loop_base + R"(,"nearestBeats":4294967296)"), ""},
      {"discontinuity null",
       with_loop(
           R"("status":"attention","boundaryDiscontinuity":null,"boundaryThreshold":0.08,"boundaryRisk":true)"),
       ""},
      {"risk as a number",
       with_loop(
           R"("status":"attention","boundaryDiscontinuity":0.1,"boundaryThreshold":0.08,"boundaryRisk":1)"),
       ""},
      {"string in place of a number",
       R"({"analyzedSeconds":"1","loopInspector":{)" + loop_base + "}}", ""},
      {"peak index negative",
       R"({"analyzedSeconds":1.0,"loopInspector":{)" + loop_base +
           R"(},"energyProfile":{"segments":[],"dynamicRangeDb":0.0,"peakSegmentIndex":-1}})",
       ""},
      {"string in place of the record", R"("x")",
       "invalid type: string \"x\", expected struct MusicalAnalysisResult"},
      {"number in place of the loop check", R"({"analyzedSeconds":1.0,"loopInspector":5})",
       "invalid type: integer `5`, expected struct LoopInspectionResult"},
      {"number in place of an enumeration",
       with_loop(
           R"("status":3,"boundaryDiscontinuity":0.1,"boundaryThreshold":0.08,"boundaryRisk":true)"),
       ""},
      {"duplicate key in text",
       R"({"analyzedSeconds":1.0,"analyzedSeconds":2.0,"loopInspector":{)" + loop_base + "}}",
       "duplicate field `analyzedSeconds`"},
  };
  for (const ReadFailure& failure : cases) {
    SCOPED_TRACE(failure.name);
    const std::string message = read_error(failure.text);
    // Needed for rows with an empty message, which would otherwise pass even if the read
    // succeeded.
    EXPECT_NE(message, "read succeeded");
    if (!failure.message.empty()) {
      EXPECT_EQ(message, failure.message);
    }
  }
}

// The accepting side of the count limits: 4294967295 still fits, one less than the value refused
// above.
TEST(MusicalAnalysisResultJson, AcceptsWholeNumbersWherePermitted) {
  const MusicalAnalysisResult result =
      read_text(with_loop(loop_base + R"(,"nearestBeats":8,"nearestBars":4294967295)"));
  EXPECT_EQ(result.loop_inspector.nearest_beats, 8U);
  EXPECT_EQ(result.loop_inspector.nearest_bars, std::numeric_limits<std::uint32_t>::max());
}

// A record may also be an array whose elements follow the declared member order. Trailing optional
// members can be cut off, but one in the middle needs a null to hold its place.
TEST(MusicalAnalysisResultJson, ReadsThePositionalForm) {
  const std::string loop = R"(["attention",8,2,30.0,20.0,0.51,0.08,true])";
  // An object whose segments are arrays: the two forms can be mixed from one level to the next.
  const std::string energy =
      R"({"segments":[[0.0,4.0,-9.02,0.0]],"dynamicRangeDb":0.0,"peakSegmentIndex":0})";

  // Four elements end at the loop check, the last required member, so both profiles stay empty.
  // The tempo, the key and the key's alternative are arrays too.
  const MusicalAnalysisResult four =
      read_text("[1.5,[100.0,0.8,[50.0]],[\"a\",\"minor\",0.5,[\"c\",\"major\"]]," + loop + "]");
  EXPECT_EQ(four.analyzed_seconds, 1.5);
  ASSERT_TRUE(four.bpm);
  EXPECT_EQ(four.bpm->alternatives, std::vector<double>{50.0});
  ASSERT_TRUE(four.key && four.key->alternative);
  EXPECT_EQ(four.key->alternative->tonic, PitchClass::C);
  EXPECT_EQ(four.loop_inspector.nearest_bars, 2U);
  EXPECT_FALSE(four.energy_profile);
  EXPECT_FALSE(four.transient_profile);

  // The nulls stand for bpm and key; without them the loop check would be read as the tempo.
  const MusicalAnalysisResult five = read_text("[1.5,null,null," + loop + "," + energy + "]");
  ASSERT_TRUE(five.energy_profile);
  EXPECT_EQ(five.energy_profile->segments.size(), 1U);
  EXPECT_FALSE(five.transient_profile);

  // The sixth element is the transient profile: one segment with one event in 4 s, hence 0.25 per
  // second and a total of 1.
  const MusicalAnalysisResult six =
      read_text("[1.5,null,null," + loop + "," + energy + ",[[[0.0,4.0,1,1.0]],0.25,1]]");
  ASSERT_TRUE(six.transient_profile);
  EXPECT_EQ(six.transient_profile->total_events, 1U);

  // Three elements stop before the required loop check. The message gives the length found and the
  // full member count, not the smallest accepted length of 4.
  EXPECT_EQ(read_error("[1.5,null,null]"),
            "invalid length 3, expected struct MusicalAnalysisResult with 6 elements");
  // Seven elements are one too many, even though the extra one is null. Only the refusal is
  // checked, not its wording.
  EXPECT_NE(read_error("[1.5,null,null," + loop + ",null,null,null]"), "read succeeded");
  // An object may hold an array record, and the length is then judged against that inner record's
  // 8 members.
  EXPECT_EQ(read_error(R"({"analyzedSeconds":1.0,"loopInspector":["attention",null,null]})"),
            "invalid length 3, expected struct LoopInspectionResult with 8 elements");
}

// Samples the names directly, without a reader or writer, including the first and last pitch class
// and a sharp, whose name has an inner capital.
TEST(MusicalEnumerations, HaveTheirJsonStrings) {
  EXPECT_EQ(to_string(PitchClass::C), "c");
  EXPECT_EQ(to_string(PitchClass::FSharp), "fSharp");
  EXPECT_EQ(to_string(PitchClass::B), "b");
  EXPECT_EQ(to_string(MusicalMode::Minor), "minor");
  EXPECT_EQ(to_string(LoopInspectionStatus::NotApplicable), "notApplicable");
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
