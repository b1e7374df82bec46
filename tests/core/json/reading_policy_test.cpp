// The application's one JSON reading policy, each rule where it applies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/json/free_form.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::json {
namespace {

struct Pair {
  std::uint64_t count = 0;
  std::map<std::string, std::string> names;
  Value anything;
};

// `anything` is read and written by hand: its three functions read a present member, produce the
// written value, and handle an absent one. The last does nothing, so the default Value stays and
// is written as null.
inline auto json_record(Tag<Pair>) {
  return record("Pair", required("count", &Pair::count), defaulted("names", &Pair::names),
                custom<Pair>(
                    "anything", [](const Value& v, Pair& out) { out.anything = free_form(v); },
                    [](const Pair& p) { return p.anything; }, [](Pair&) {}));
}

// Returns the rewritten record on success and the error message on failure, so one table can hold
// both outcomes.
std::string read_outcome(const std::string& text) {
  try {
    return write_compact(write(read<Pair>(parse(text))));
  } catch (const Error& error) {
    return error.what();
  }
}

TEST(ReadingPolicyTest, RecordsRefuseRepeatedKeysFreeFormValuesKeepTheLast) {
  // The map member keeps "3" for `b` and writes `a` first because std::map orders its keys;
  // `anything` gets the same order from free_form.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"count":1,"count":2})", "duplicate field `count`"},
      {R"({"count":1,"names":{"b":"1","a":"2","b":"3"}})",
       R"({"count":1,"names":{"a":"2","b":"3"},"anything":null})"},
      {R"({"count":1,"anything":{"z":1,"y":{"k":1,"k":[2]}}})",
       R"({"count":1,"names":{},"anything":{"y":{"k":[2]},"z":1}})"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(read_outcome(text), expected) << text;
  }
  // An envelope read with LastWins counts a repeated member with its later value.
  const Value envelope = parse(R"({"v":1,"x":0,"v":2})", DuplicateKeys::LastWins);
  // The later value lands in the first position: `v` is 2 but still stands before `x`.
  EXPECT_EQ(write_compact(envelope), R"({"v":2,"x":0})");
}

TEST(ReadingPolicyTest, FractionsOverflowAndLoneSurrogates) {
  // An integer needs an integer's spelling: 5.0 and 5e0 are refused though whole, and -0 is too
  // because no integer keeps a negative zero.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"count":5})", R"({"count":5,"names":{},"anything":null})"},
      {R"({"count":18446744073709551615})",
       R"({"count":18446744073709551615,"names":{},"anything":null})"},
      {R"({"count":5.0})", "invalid type: floating point `5.0`, expected u64"},
      {R"({"count":5e0})", "invalid type: floating point `5.0`, expected u64"},
      {R"({"count":5E0})", "invalid type: floating point `5.0`, expected u64"},
      {R"({"count":-0})", "invalid type: floating point `-0.0`, expected u64"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(read_outcome(text), expected) << text;
  }
  // These fail in parse itself, before any record is involved.
  for (const char* unreadable :
       {"1e400", "-1e400", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"(["\ud800x"])"}) {
    EXPECT_THROW(parse(unreadable), ParseError) << unreadable;
  }
  EXPECT_EQ(parse(R"("\ud83c\udfb5")").as_string(), "\xF0\x9F\x8E\xB5");
  // Too large a magnitude is refused, but one too small becomes zero.
  EXPECT_EQ(parse("1e-400").as_double(), 0.0);
}

}  // namespace
}  // namespace quenbar::json
