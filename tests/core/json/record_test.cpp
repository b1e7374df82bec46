/*
 * Tests reading and writing through hand-written from_json and to_json functions, and through the
 * library's own handling of primitives, enumerations, maps and free-form values. A from_json lists
 * its fields on an ObjectReader bound to the output's members, and finish then does the reading;
 * to_json builds an object Value member by member. The fixture functions live beside their types
 * so that read and write find them by argument-dependent lookup. Tests feed text through parse and
 * read, then compare the struct, the rewritten text or the exact error message. Field order
 * matters: it decides which missing field is named and what each array position means.
 */
#include "core/json/record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/free_form.hpp"
#include "core/json/reader.hpp"
#include "core/json/writer.hpp"

// A small record family shaped like the application's own: integers of several widths, numbers,
// optional members, a defaulted list of nested records and enumerations.
namespace fixture {

namespace json = quenbar::json;

enum class Mode { Major, Minor };
enum class Status { Ok, Warning, Failed };

constexpr json::Variant<Mode> kModes[] = {{"major", Mode::Major}, {"minor", Mode::Minor}};
constexpr json::Variant<Status> kStatuses[] = {
    {"ok", Status::Ok}, {"warning", Status::Warning}, {"failed", Status::Failed}};

// Reading and writing share kModes, so a name added to the table works both ways and appears in
// refusals.
void from_json(const json::Value& v, Mode& out) {
  out = json::read_variant(v, kModes);
}
json::Value to_json(Mode m) {
  return json::write_variant(m, kModes);
}
void from_json(const json::Value& v, Status& out) {
  out = json::read_variant(v, kStatuses);
}
json::Value to_json(Status s) {
  return json::write_variant(s, kStatuses);
}

struct Point {
  double time = 0;
  float level = 0;
  bool operator==(const Point&) const = default;
};

// Each call before finish just registers a field with a reference to its target; the values are
// read in finish, which is why errors follow the document's order and not this one.
void from_json(const json::Value& v, Point& out) {
  json::ObjectReader r(v, "Point");
  r.required("time", out.time).required("level", out.level);
  r.finish();
}

// set keeps insertion order, so these calls fix the order of keys in the output. Round trips need
// the names to match those in from_json.
json::Value to_json(const Point& p) {
  json::Value v = json::Value::object();
  v.set("time", json::write(p.time)).set("level", json::write(p.level));
  return v;
}

struct Sample {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::uint64_t frames = 0;
  double peak = 0;
  std::optional<double> lufs;
  std::vector<Point> points;
  std::optional<Mode> mode;
  bool operator==(const Sample&) const = default;
};

// The order here is the positional order too. `points` may be missing from the end of an array
// because it is defaulted, and `mode` because of array_omissible, which applies to the field
// declared just before it; `lufs` must be given, if only as null.
void from_json(const json::Value& v, Sample& out) {
  json::ObjectReader r(v, "Sample");
  r.required("rate", out.rate)
      .required("channels", out.channels)
      .required("frames", out.frames)
      .required("peak", out.peak)
      .optional("lufs", out.lufs)
      .defaulted("points", out.points)
      .optional("mode", out.mode)
      .array_omissible();
  r.finish();
}

json::Value to_json(const Sample& s) {
  json::Value v = json::Value::object();
  v.set("rate", json::write(s.rate))
      .set("channels", json::write(s.channels))
      .set("frames", json::write(s.frames))
      .set("peak", json::write(s.peak))
      .set("lufs", json::write(s.lufs))
      .set("points", json::write(s.points))
      .set("mode", json::write(s.mode));
  return v;
}

}  // namespace fixture

namespace quenbar::json {
namespace {

using fixture::Mode;
using fixture::Point;
using fixture::Sample;

// Holds every member once and ends with the closing brace, which sample_with relies on.
constexpr const char* kComplete =
    R"({"rate":44100,"channels":2,"frames":441000,"peak":0.5,"lufs":-14.2,)"
    R"("points":[{"time":0.5,"level":-3.5}],"mode":"minor"})";

// Replaces or adds members of the complete sample, keeping the rest.
std::string sample_with(const std::string& members) {
  // Swaps the closing brace for a comma, the new members and a fresh brace. Nothing is removed, so
  // naming a known member such as `rate` yields it twice, which the duplicate cases use.
  std::string text = kComplete;
  text.pop_back();
  return text + "," + members + "}";
}

std::string read_error(const std::string& text) {
  try {
    (void)read<Sample>(parse(text));
  } catch (const Error& error) {
    return error.what();
  }
  return "(read succeeded)";
}

struct MessageCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::string text;
  std::string message;
};

class RecordMessage : public ::testing::TestWithParam<MessageCase> {};

// Compares the whole message, so a change of wording, quoting or field choice fails a case.
TEST_P(RecordMessage, IsExact) {
  EXPECT_EQ(read_error(GetParam().text), GetParam().message);
}

// Many texts leave out required fields on purpose: a bad value is reported while members are read
// and a missing field only afterwards, so the type error comes first. Between missing fields the
// declared order decides, giving `rate` for {"peak":1,"channels":2}; between bad values the
// document's order does. An integer literal beyond u64, such as 18446744073709551616, turns into a
// floating point number and so is an invalid type, while 4294967296 for u32 is still an integer
// and an invalid value.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RecordMessage,
    ::testing::Values(
        MessageCase{"FirstMissingInDeclaredOrder", R"({"peak":1,"channels":2})",
                    "missing field `rate`"},
        MessageCase{"MissingLaterField", R"({"rate":1,"channels":2,"frames":3})",
                    "missing field `peak`"},
        MessageCase{"Duplicate", sample_with(R"("channels":1)"), "duplicate field `channels`"},
        MessageCase{"DuplicateCheckedBeforeItsValue", sample_with(R"("rate":"x")"),
                    "duplicate field `rate`"},
        MessageCase{"StringForInteger", R"({"rate":"x"})",
                    "invalid type: string \"x\", expected u32"},
        MessageCase{"WholeFloatForInteger", R"({"rate":44100.0})",
                    "invalid type: floating point `44100.0`, expected u32"},
        MessageCase{"NegativeZeroForInteger", R"({"rate":-0})",
                    "invalid type: floating point `-0.0`, expected u32"},
        MessageCase{"NegativeForUnsigned", R"({"rate":-1})",
                    "invalid value: integer `-1`, expected u32"},
        MessageCase{"BeyondU32", R"({"rate":4294967296})",
                    "invalid value: integer `4294967296`, expected u32"},
        MessageCase{"BeyondU16", R"({"rate":1,"channels":65536})",
                    "invalid value: integer `65536`, expected u16"},
        MessageCase{"BeyondU64", R"({"frames":18446744073709551616})",
                    "invalid type: floating point `1.8446744073709552e19`, expected u64"},
        MessageCase{"NullForRequired", R"({"rate":null})", "invalid type: null, expected u32"},
        MessageCase{"BoolForInteger", R"({"rate":true})",
                    "invalid type: boolean `true`, expected u32"},
        MessageCase{"StringForNumber", R"({"peak":"1"})",
                    "invalid type: string \"1\", expected f64"},
        MessageCase{"StringEscapedInMessage", R"({"peak":"a\"b\n"})",
                    "invalid type: string \"a\\\"b\\n\", expected f64"},
        MessageCase{"ArrayForOptionalNumber", R"({"lufs":[]})",
                    "invalid type: sequence, expected f64"},
        MessageCase{"NullForDefaultedList", R"({"points":null})",
                    "invalid type: null, expected a sequence"},
        MessageCase{"MapForList", R"({"points":{}})", "invalid type: map, expected a sequence"},
        MessageCase{"NumberForNestedRecord", R"({"points":[5]})",
                    "invalid type: integer `5`, expected struct Point"},
        MessageCase{"NestedMissing", R"({"points":[{"time":1}]})", "missing field `level`"},
        MessageCase{"BoolForFloat", R"({"points":[{"time":1,"level":true}],"rate":"x"})",
                    "invalid type: boolean `true`, expected f32"},
        MessageCase{"LargeFloatInExponentForm", R"({"rate":1e20})",
                    "invalid type: floating point `1e20`, expected u32"},
        MessageCase{"TwoVariants", R"({"mode":"Major"})",
                    "unknown variant `Major`, expected `major` or `minor`"},
        MessageCase{"VariantOfWrongKind", R"({"mode":1})",
                    "invalid type: integer `1`, expected variant identifier"},
        MessageCase{"FirstErrorInDocumentOrder", R"({"peak":"x","rate":"y"})",
                    "invalid type: string \"x\", expected f64"},
        MessageCase{"TypeErrorBeforeMissing", R"({"channels":-5})",
                    "invalid value: integer `-5`, expected u16"},
        MessageCase{"NotAnObject", R"("x")", "invalid type: string \"x\", expected struct Sample"},
        MessageCase{"NullRecord", "null", "invalid type: null, expected struct Sample"},
        MessageCase{"FloatRecord", "1e20",
                    "invalid type: floating point `1e20`, expected struct Sample"},
        MessageCase{"ArrayTooShort", "[44100, 2, 10, 0.5]",
                    "invalid length 4, expected struct Sample with 7 elements"},
        MessageCase{"ArrayTooLong", "[44100, 2, 10, 0.5, null, [], null, 1]",
                    "invalid length 8, expected fewer elements in array"},
        MessageCase{"ArrayElementChecked", R"([44100, 2.5, 10, 0.5, null])",
                    "invalid type: floating point `2.5`, expected u16"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(Record, UnknownKeysAreSkippedEvenWhenRepeated) {
  // Names are compared with their case, so `Rate` is unknown and its wrong kind does not matter;
  // the original `rate` stands.
  const Sample s =
      read<Sample>(parse(sample_with(R"("comment":1,"comment":{"x":[]},"Rate":"no")")));
  EXPECT_EQ(s.rate, 44100u);
  EXPECT_EQ(write_compact(write(s)).find("comment"), std::string::npos);
}

TEST(Record, AbsentAndNullOptionalsAndDefaults) {
  const Sample absent = read<Sample>(parse(R"({"frames":1,"peak":1,"channels":1,"rate":8000})"));
  EXPECT_EQ(absent.lufs, std::nullopt);
  EXPECT_TRUE(absent.points.empty());
  EXPECT_EQ(absent.mode, std::nullopt);
  EXPECT_DOUBLE_EQ(absent.peak, 1.0);  // an integer is a valid number

  const Sample nulls = read<Sample>(
      parse(R"({"frames":1,"peak":1,"channels":1,"rate":8000,"lufs":null,"mode":null})"));
  EXPECT_EQ(nulls.lufs, std::nullopt);
  EXPECT_EQ(nulls.mode, std::nullopt);
  // `peak` was read from the integer 1 but is a double, so it comes back as 1.0.
  EXPECT_EQ(write_compact(write(nulls)),
            R"({"rate":8000,"channels":1,"frames":1,"peak":1.0,"lufs":null,"points":[],)"
            R"("mode":null})");
}

TEST(Record, PositionalFormFillsOmissibleTail) {
  const Sample five = read<Sample>(parse("[44100, 2, 10, 0.5, null]"));
  EXPECT_EQ(five.channels, 2u);
  EXPECT_TRUE(five.points.empty());
  EXPECT_EQ(five.mode, std::nullopt);

  const Sample full = read<Sample>(parse(R"([44100, 2, 10, 0.5, -9, [[1, 2]], "major"])"));
  ASSERT_EQ(full.points.size(), 1u);  // nested records take the positional form too
  EXPECT_EQ(full.points[0], (Point{1.0, 2.0f}));
  EXPECT_EQ(full.mode, Mode::Major);
}

TEST(Record, RoundTripIsExact) {
  // Each integer holds the maximum of its width, and 1.0 / 3.0 needs sixteen digits to read back
  // as the same double.
  Sample s;
  s.rate = 4294967295u;
  s.channels = 65535;
  s.frames = 18446744073709551615u;
  s.peak = 1.0 / 3.0;
  s.lufs = -120.0;
  s.points = {{0.001, 0.1f}, {1e-7, -0.0f}};
  s.mode = Mode::Minor;
  const std::string compact = write_compact(write(s));
  EXPECT_EQ(compact,
            R"({"rate":4294967295,"channels":65535,"frames":18446744073709551615,)"
            R"("peak":0.3333333333333333,"lufs":-120.0,"points":[{"time":0.001,"level":0.1},)"
            R"({"time":1e-7,"level":-0.0}],"mode":"minor"})");
  // Equality treats -0.0 and 0.0 alike, so the sign of `level` is checked by the text above, not
  // by this comparison.
  EXPECT_EQ(read<Sample>(parse(compact)), s);
  EXPECT_EQ(read<Sample>(parse(write_pretty(write(s)))), s);
}

TEST(Enumeration, MessagesListTheVariants) {
  // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the Error; a read
  // that succeeds fails there.
  EXPECT_THROW(
      {
        try {
          (void)read<fixture::Status>(Value("OK"));
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "unknown variant `OK`, expected one of `ok`, `warning`, `failed`");
          throw;
        }
      },
      Error);
  // The wording depends on the count: one name stands alone, two are joined with `or`, and the
  // three of Status follow `one of`.
  const std::string_view one[] = {"only"};
  EXPECT_STREQ(unknown_variant("x", one).what(), "unknown variant `x`, expected `only`");
  EXPECT_EQ(read<fixture::Status>(Value("warning")), fixture::Status::Warning);
  EXPECT_EQ(write_compact(write(fixture::Status::Failed)), "\"failed\"");
}

struct PrimitiveCase {
  const char* name;
  std::string text;
  std::string message;  // empty: accepted
};

template <class T>
std::string primitive_error(const std::string& text) {
  try {
    (void)read<T>(parse(text));
  } catch (const Error& error) {
    return error.what();
  }
  // An empty result stands for success, so accepted and refused texts are checked in the same
  // form.
  return "";
}

TEST(Primitives, RangesSignsAndKinds) {
  EXPECT_EQ(primitive_error<std::vector<std::uint8_t>>("[0,255,256]"),
            "invalid value: integer `256`, expected u8");
  EXPECT_EQ(primitive_error<std::int32_t>("-2147483649"),
            "invalid value: integer `-2147483649`, expected i32");
  EXPECT_EQ(primitive_error<std::int32_t>("2147483648"),
            "invalid value: integer `2147483648`, expected i32");
  EXPECT_EQ(primitive_error<std::int64_t>("9223372036854775808"),
            "invalid value: integer `9223372036854775808`, expected i64");
  // The lowest i64 is accepted although its magnitude, 9223372036854775808, is refused as a
  // positive i64 just above.
  EXPECT_EQ(primitive_error<std::int64_t>("-9223372036854775808"), "");
  EXPECT_EQ(primitive_error<bool>("0"), "invalid type: integer `0`, expected a boolean");
  EXPECT_EQ(primitive_error<std::string>("false"),
            "invalid type: boolean `false`, expected a string");
  EXPECT_EQ(primitive_error<float>("\"1\""), "invalid type: string \"1\", expected f32");
  EXPECT_EQ(read<float>(parse("0.1")), 0.1f);
  // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to the even neighbour. Lost
  // precision is accepted; leaving the range is refused.
  EXPECT_EQ(read<float>(parse("16777217")), 16777216.0f);
  // Past the float range a value would become infinity, which JSON cannot hold.
  EXPECT_EQ(primitive_error<float>("1e39"), "invalid value: floating point `1e39`, expected f32");
  EXPECT_EQ(primitive_error<float>("-3.5e38"),
            "invalid value: floating point `-3.5e38`, expected f32");
  EXPECT_EQ(read<float>(parse("3.4028235e38")), std::numeric_limits<float>::max());
  EXPECT_EQ(read<float>(parse("1e-50")), 0.0f);
  // Both sides round to 2^64, the nearest double, so an integer text is accepted for a double even
  // when it is not exact.
  EXPECT_EQ(read<double>(parse("18446744073709551615")), 18446744073709551615.0);
  EXPECT_EQ(read<std::optional<std::string>>(parse("null")), std::nullopt);
}

TEST(TextMap, LastValueWinsAndWritesInKeyOrder) {
  using Map = std::map<std::string, std::string>;
  const Map m = read<Map>(parse(R"({"b":"1","a":"2","b":"3","\u00e9":"4","Z":"5"})"));
  EXPECT_EQ(m, (Map{{"a", "2"}, {"b", "3"}, {"é", "4"}, {"Z", "5"}}));
  EXPECT_EQ(write_compact(write(m)), R"({"Z":"5","a":"2","b":"3","é":"4"})");
  EXPECT_EQ(primitive_error<Map>(R"({"a":1})"), "invalid type: integer `1`, expected a string");
  EXPECT_EQ(primitive_error<Map>("[]"), "invalid type: sequence, expected a map");
}

TEST(FreeForm, SortsKeysAtEveryLevelAndKeepsLastDuplicate) {
  const Value v = free_form(parse(R"({"b":[{"y":1,"x":2}],"a":1,"b2":null,"a":{"k":1.0}})"));
  // The first `a` is lost, the object inside the array is sorted as well, and 1.0 keeps its point.
  EXPECT_EQ(write_compact(v), R"({"a":{"k":1.0},"b":[{"x":2,"y":1}],"b2":null})");
}

TEST(ObjectReader, CustomFieldsAndNoArrayForm) {
  const Value v = parse(R"({"name":"  x ","list":[1]})");
  std::string name;
  bool list_absent = false;
  ObjectReader r(v, "Thing");
  // `other` is not in the text, so its second function, for absence, runs instead of the first.
  // The lambdas capture locals by reference, which therefore have to outlive finish.
  r.custom("name", [&](const Value& value) { name = read<std::string>(value) + "!"; })
      .custom(
          "other", [](const Value&) {}, [&] { list_absent = true; })
      .no_array_form();
  r.finish();
  EXPECT_EQ(name, "  x !");
  EXPECT_TRUE(list_absent);

  const Value array = parse("[\"a\"]");
  ObjectReader refuses(array, "Thing");
  refuses.custom("name", [](const Value&) {}).no_array_form();
  try {
    refuses.finish();
    // Reached only if finish accepts the array; the refusal is expected from finish, not from the
    // calls that set up the reader.
    FAIL() << "array form accepted";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid type: sequence, expected struct Thing");
  }
}

}  // namespace
}  // namespace quenbar::json
