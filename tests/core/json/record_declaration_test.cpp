/*
 * Tests records described by one json_record declaration each, from which reading, writing and
 * pretty text are all derived. Overloads of json_record and json_variants take a Tag of the type,
 * so the library finds them in the type's own namespace by argument-dependent lookup. Text goes
 * through parse to a Value, then read, read_into or take_into fills a struct, and write turns a
 * struct back into a Value. The declared order of members is also the order of written keys and of
 * elements in the positional array form, so reordering a declaration changes both formats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/record_text.hpp"
#include "core/json/writer.hpp"

// Records declared once, shaped like the application's own: integers of several widths,
// optionals, a defaulted list of nested records, an enumeration, members with non-zero defaults,
// a hand-read field, a derived field and carried JSON.
namespace declared {

namespace json = quenbar::json;

enum class Mode { Major, Minor };

inline constexpr json::Variant<Mode> kModes[] = {{"major", Mode::Major}, {"minor", Mode::Minor}};
// Returning a reference to the array keeps its length in the type, so no separate count is needed.
constexpr const auto& json_variants(json::Tag<Mode>) {
  return kModes;
}

struct Point {
  double time = 0;
  float level = 0;
  bool operator==(const Point&) const = default;
};

inline auto json_record(json::Tag<Point>) {
  return json::record("Point", json::required("time", &Point::time),
                      json::required("level", &Point::level));
}

struct Sample {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::uint64_t frames = 0;
  std::optional<double> lufs;
  std::vector<Point> points;
  std::optional<Mode> mode;
  bool operator==(const Sample&) const = default;
};

// In the positional form `lufs` must be present, if only as null, while `mode` may be left off
// because of array_omissible. So [1,2,3] is refused and [1,2,3,null,[]] is accepted.
inline auto json_record(json::Tag<Sample>) {
  return json::record(
      "Sample", json::required("rate", &Sample::rate),
      json::required("channels", &Sample::channels), json::required("frames", &Sample::frames),
      json::optional("lufs", &Sample::lufs), json::defaulted("points", &Sample::points),
      json::optional("mode", &Sample::mode).array_omissible());
}

// `version` starts at 7 but its declaration falls back to 3, which lets a test tell the member's
// initializer from a stated fallback.
struct Settings {
  float volume = 1.0f;
  std::uint32_t version = 7;
  std::string name;  // read trimmed of one leading space, written as it is
  std::vector<json::Value> carried;
  bool operator==(const Settings&) const = default;
};

// `nameLength` is written from `name` and skipped on reading, so even a string there is accepted.
// no_array_form makes an array a type error instead of a positional record.
inline auto json_record(json::Tag<Settings>) {
  return json::record(
             "Settings", json::defaulted("volume", &Settings::volume),
             json::defaulted("version", &Settings::version, 3),
             json::custom<Settings>(
                 "name",
                 [](const json::Value& v, Settings& out) {
                   // Going through read<std::string> gives a wrong kind the usual refusal. Just
                   // one space is removed, so two leading spaces leave one.
                   out.name = json::read<std::string>(v);
                   if (!out.name.empty() && out.name.front() == ' ') {
                     out.name.erase(0, 1);
                   }
                 },
                 [](const Settings& s) { return json::Value(s.name); },
                 [](Settings& out) { out.name = "(none)"; }),
             json::computed<Settings>("nameLength",
                                      [](const Settings& s) { return json::Value(s.name.size()); }),
             json::defaulted("carried", &Settings::carried))
      .no_array_form();
}

using json::from_json;
using json::to_json;

}  // namespace declared

namespace quenbar::json {
namespace {

using declared::Mode;
using declared::Point;
using declared::Sample;
using declared::Settings;

template <class T>
std::string read_error(const std::string& text) {
  try {
    (void)read<T>(parse(text));
  } catch (const Error& error) {
    return error.what();
  }
  // A text no error message equals, so a read that wrongly succeeds fails the comparison.
  return "(read succeeded)";
}

struct MessageCase {
  std::string text;
  std::string message;
};

TEST(DeclaredRecord, RefusalsKeepTheReadersMessages) {
  // An integer outside the range is an invalid value, as 70000 is for u16, whose maximum is 65535;
  // a fraction such as 1.5 is an invalid type. An error inside a nested Point carries no path,
  // just the field name.
  const MessageCase cases[] = {
      {R"({"frames":1,"channels":2})", "missing field `rate`"},
      {R"({"rate":1,"channels":2,"frames":3,"rate":1})", "duplicate field `rate`"},
      {R"({"rate":1,"channels":70000,"frames":3})", "invalid value: integer `70000`, expected u16"},
      {R"({"rate":1,"channels":2,"frames":-3})", "invalid value: integer `-3`, expected u64"},
      {R"({"rate":1,"channels":2,"frames":1.5})",
       "invalid type: floating point `1.5`, expected u64"},
      {R"({"rate":1,"channels":2,"frames":3,"points":null})",
       "invalid type: null, expected a sequence"},
      {R"({"rate":1,"channels":2,"frames":3,"points":[{"time":1}]})", "missing field `level`"},
      {R"({"rate":1,"channels":2,"frames":3,"mode":"dorian"})",
       "unknown variant `dorian`, expected `major` or `minor`"},
      {"[1,2,3]", "invalid length 3, expected struct Sample with 6 elements"},
      {"[1,2,3,null,[],null,0]", "invalid length 7, expected fewer elements in array"},
      {"true", "invalid type: boolean `true`, expected struct Sample"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_error<Sample>(c.text), c.message) << c.text;
  }
  EXPECT_EQ(read_error<Settings>("[]"), "invalid type: sequence, expected struct Settings");
  EXPECT_EQ(read_error<Settings>(R"({"volume":null})"), "invalid type: null, expected f32");
}

TEST(DeclaredRecord, AbsentTakesDefaultsNullOnlyWhereAllowed) {
  // Unknown keys are ignored even when repeated; the duplicate check concerns declared ones.
  const Sample sample = read<Sample>(
      parse(R"({"lufs":null,"rate":44100,"channels":2,"frames":9,"unknown":1,"unknown":2})"));
  EXPECT_EQ(sample, (Sample{44100, 2, 9, std::nullopt, {}, std::nullopt}));

  // Start from values that differ from both defaults, so a member that read_into left alone would
  // show.
  Settings settings;
  settings.volume = 0.25f;
  settings.version = 9;
  read_into(parse("{}"), settings);
  EXPECT_EQ(settings.volume, 1.0f);  // the member's default, not 0
  EXPECT_EQ(settings.version, 3u);   // the stated fallback
  EXPECT_EQ(settings.name, "(none)");
  EXPECT_EQ(read<Settings>(parse(R"({"name":" x","nameLength":"ignored"})")).name, "x");
}

TEST(DeclaredRecord, PositionalFormMayStopBeforeOmissibleTail) {
  EXPECT_EQ(read<Sample>(parse("[1,2,3,null,[[0.5,-3]]]")),
            (Sample{1, 2, 3, std::nullopt, {{0.5, -3.0f}}, std::nullopt}));
  EXPECT_EQ(read<Sample>(parse(R"([1,2,3,-14,[],"minor"])")).mode, Mode::Minor);
}

TEST(DeclaredRecord, WritesInDeclaredOrderAndRoundTrips) {
  const Sample sample{48000, 1, 18446744073709551615u, std::nullopt, {{0.5, 0.1f}}, Mode::Major};
  const std::string text = write_compact(write(sample));
  EXPECT_EQ(text, R"({"rate":48000,"channels":1,"frames":18446744073709551615,"lufs":null,)"
                  R"("points":[{"time":0.5,"level":0.1}],"mode":"major"})");
  EXPECT_EQ(read<Sample>(parse(text)), sample);

  // The name must not begin with a space here, because reading strips one and the round trip would
  // not compare equal.
  const Settings settings{0.5f, 2, "a", {Value(1), Value("b")}};
  EXPECT_EQ(write_compact(to_json(settings)),
            R"({"volume":0.5,"version":2,"name":"a","nameLength":1,"carried":[1,"b"]})");
  Settings back;
  from_json(to_json(settings), back);
  EXPECT_EQ(back, settings);
}

TEST(DeclaredRecord, TakeIntoMovesCarriedJsonOnly) {
  const std::string text = R"({"name":"n","carried":[{"deep":[1,2,3]},"x"]})";
  const Value source = parse(text);
  EXPECT_EQ(read<Settings>(source).carried.size(), 2u);
  EXPECT_EQ(write_compact(source), write_compact(parse(text)));  // a plain read copies

  Value owned = parse(text);
  Settings taken;
  take_into(owned, taken);
  EXPECT_EQ(write_compact(Value(taken.carried)), R"([{"deep":[1,2,3]},"x"])");
  // Taking moves the array's elements out but leaves the `carried` member in place, empty. `name`
  // is read by a function that gets a const Value, so its text stays in the source.
  EXPECT_TRUE(owned.find("carried")->as_array().empty());
  EXPECT_EQ(owned.find("name")->as_string(), "n");

  Value wrong = parse(R"({"carried":{}})");
  try {
    take_into(wrong, taken);
    FAIL() << "a map was taken as a sequence";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid type: map, expected a sequence");
  }
}

TEST(DeclaredRecord, PrettyTextIsTheTextOfTheWrittenValue) {
  // Values whose text is easy to get wrong: negative zero, the largest u64, floats beside doubles,
  // and very small and very large numbers.
  Sample full;
  full.rate = 48000;
  full.channels = 2;
  full.frames = 18446744073709551615ULL;
  full.lufs = -0.0;
  full.points = {{0.001, 0.1f}, {1e-7, -0.0f}, {1e21, 3.4e38f}};
  full.mode = Mode::Minor;
  Settings settings;
  settings.volume = 0.3f;
  // The byte 0xFF is not valid UTF-8, so both texts must treat a broken byte in the same way.
  settings.name = "tab\t \"quote\" \xff bytes \xF0\x9F\x8E\xB5";
  settings.carried = {Value(), Value::array(), Value::object(),
                      parse(R"({"k":[1,-2,{"x":null}],"k":0.5})")};
  // Covers an empty key, an empty list, and a Sample whose optionals are empty beside a full one.
  const std::map<std::string, std::vector<Sample>> by_name = {{"", {}}, {"b", {Sample{}, full}}};
  const std::vector<std::optional<Settings>> list = {std::nullopt, settings, Settings{}};

  EXPECT_EQ(write_pretty_text(full), write_pretty(write(full)));
  EXPECT_EQ(write_pretty_text(Sample{}), write_pretty(write(Sample{})));
  EXPECT_EQ(write_pretty_text(settings), write_pretty(write(settings)));
  EXPECT_EQ(write_pretty_text(by_name), write_pretty(write(by_name)));
  EXPECT_EQ(write_pretty_text(list, 3), write_pretty(write(list)));
  EXPECT_EQ(write_pretty_text(std::vector<Point>{}), "[]");
}

}  // namespace
}  // namespace quenbar::json
