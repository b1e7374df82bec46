/*
 * Pins down what parse accepts and what it makes of it. A parameterised suite lists texts that
 * must throw ParseError; the other tests look into the parsed Value for number kinds, decoded
 * strings and duplicate keys, and into the error for its position.
 */
#include "core/json/reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quenbar::json {
namespace {

// The name becomes the suffix of the generated test's name, so it must be unique in the list and
// made of letters and digits.
struct RefusedCase {
  const char* name;
  std::string text;
};

class ParseRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ParseRefuses, ThrowsParseError) {
  EXPECT_THROW(parse(GetParam().text), ParseError) << GetParam().text;
}

// Some cases sit right at a limit: 1e400 is beyond the largest double, about 1.8e308, and 129
// brackets are one more than the 128 accepted below. C0 AF is a two-byte spelling of "/", which
// UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Strictness, ParseRefuses,
    ::testing::Values(
        RefusedCase{"Empty", ""}, RefusedCase{"OnlySpace", " \n\t "},
        RefusedCase{"ByteOrderMark", "\xEF\xBB\xBF{}"}, RefusedCase{"LineComment", "{} // note"},
        RefusedCase{"BlockComment", "/* x */ {}"}, RefusedCase{"TrailingCommaArray", "[1,]"},
        RefusedCase{"TrailingCommaObject", R"({"a":1,})"}, RefusedCase{"TwoValues", "{} {}"},
        RefusedCase{"TrailingGarbage", "1 x"}, RefusedCase{"FormFeedAsSpace", "\f1"},
        RefusedCase{"LeadingZero", "01"}, RefusedCase{"BareFraction", ".5"},
        RefusedCase{"DanglingPoint", "1."}, RefusedCase{"PlusSign", "+1"},
        RefusedCase{"NaN", "NaN"}, RefusedCase{"Infinity", "-Infinity"},
        RefusedCase{"Overflow", "1e400"}, RefusedCase{"SingleQuotes", "'a'"},
        RefusedCase{"UnquotedKey", "{a:1}"}, RefusedCase{"RawControlInString", "\"a\tb\""},
        RefusedCase{"LoneSurrogateEscape", R"("\ud800")"}, RefusedCase{"InvalidByte", "\"\xFF\""},
        RefusedCase{"TruncatedSequence", "\"\xC3\""}, RefusedCase{"Overlong", "\"\xC0\xAF\""},
        RefusedCase{"EncodedSurrogate", "\"\xED\xA0\x80\""},
        RefusedCase{"Unterminated", R"({"a":[1,2)"},
        RefusedCase{"TooDeep", std::string(129, '[') + std::string(129, ']')}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(Parse, AcceptsSurroundingWhitespaceAndDeepButBoundedNesting) {
  EXPECT_EQ(parse(" \t\r\n{}\r\n "), Value::object());
  EXPECT_NO_THROW(parse(std::string(128, '[') + std::string(128, ']')));
}

TEST(Parse, ErrorPointsAtLineAndColumn) {
  try {
    parse("{\n  \"a\": [1,\n  2,]\n}");
    FAIL() << "accepted a trailing comma";
  } catch (const ParseError& error) {
    // Both counts start at 1. The third line is two spaces, "2", "," and then the refused "]" in
    // column 5.
    EXPECT_EQ(error.line(), 3u);
    EXPECT_EQ(error.column(), 5u);
    EXPECT_NE(std::string(error.what()).find("at line 3 column 5"), std::string::npos)
        << error.what();
  }
}

TEST(Parse, KeepsIntegerAndFloatKindsExactly) {
  // The third and fourth numbers are the largest uint64 and the smallest int64; the next two lie
  // one step outside those ranges.
  const Value v = parse(
      "[0, -5, 18446744073709551615, -9223372036854775808, 18446744073709551616, "
      "-9223372036854775809, 1.0, 1e2, 44100.0]");
  const Value::Array& a = v.as_array();
  EXPECT_TRUE(a[0].is_integer());
  EXPECT_EQ(a[1].as_int64(), -5);
  EXPECT_TRUE(a[2].is_integer());
  EXPECT_EQ(a[2].as_uint64(), 18446744073709551615u);
  EXPECT_EQ(a[3].as_int64(), INT64_MIN);
  EXPECT_EQ(a[4].kind(), Kind::Double);  // beyond u64 and i64: floating point
  EXPECT_EQ(a[5].kind(), Kind::Double);
  // A fraction or an exponent makes a number a Double even when its value is whole, as with 1.0
  // and 1e2.
  for (std::size_t i = 6; i < a.size(); ++i) {
    EXPECT_EQ(a[i].kind(), Kind::Double) << i;
  }
  EXPECT_EQ(a[8].as_double(), 44100.0);
}

TEST(Parse, NegativeZeroIsAFloat) {
  // Integers have no negative zero, so -0 must become a double to keep its sign. It appears after
  // various neighbours, and inside a string and a key, where the same characters must stay text.
  const Value v = parse(R"([0, -0, "-0", {"k-0": -0.0}, -0, 7, 12, -0])");
  const Value::Array& a = v.as_array();
  EXPECT_TRUE(a[0].is_integer());
  ASSERT_EQ(a[1].kind(), Kind::Double);
  // Uses signbit because -0.0 compares equal to 0.0.
  EXPECT_TRUE(std::signbit(a[1].as_double()));
  EXPECT_EQ(a[2].as_string(), "-0");
  EXPECT_TRUE(std::signbit(a[3].find("k-0")->as_double()));
  ASSERT_EQ(a[4].kind(), Kind::Double);
  EXPECT_TRUE(std::signbit(a[4].as_double()));
  EXPECT_TRUE(a[5].is_integer());
  EXPECT_TRUE(a[6].is_integer());
  ASSERT_EQ(a[7].kind(), Kind::Double);  // after non-zero integers
  EXPECT_TRUE(std::signbit(a[7].as_double()));
}

TEST(Parse, DecodesEscapesAndKeepsUtf8) {
  const Value v = parse(R"(["a\"b\\c\/\n\u00e9\ud83d\ude00", "é€😀"])");
  EXPECT_EQ(v.as_array()[0].as_string(), "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(v.as_array()[1].as_string(), "é€😀");
}

TEST(Parse, DuplicateKeysAreKeptInOrderOrCollapsedToTheLast) {
  const std::string text = R"({"a":1,"b":2,"a":3})";
  const Value kept = parse(text);
  ASSERT_EQ(kept.as_object().size(), 3u);
  EXPECT_EQ(kept.find("a")->as_int64(), 1);  // find gives the first

  // The last value wins but takes the place of the first occurrence: "a" stays ahead of "b" and
  // now holds 3.
  const Value last = parse(text, DuplicateKeys::LastWins);
  ASSERT_EQ(last.as_object().size(), 2u);
  EXPECT_EQ(last.as_object()[0].first, "a");
  EXPECT_EQ(last.as_object()[0].second.as_int64(), 3);
  EXPECT_EQ(last.as_object()[1].first, "b");

  // The collapsing also applies to objects inside other objects.
  const Value nested = parse(R"({"x":{"k":1,"k":2}})", DuplicateKeys::LastWins);
  EXPECT_EQ(nested.find("x")->as_object().size(), 1u);
}

}  // namespace
}  // namespace quenbar::json
