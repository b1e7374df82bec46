/*
 * Tests the text that write_compact and write_pretty produce from a Value: numbers, string
 * escapes, broken UTF-8 and layout. Several tests feed the text back through parse, since output
 * has to be readable and to give the same value again. The number tests fix the exact spelling,
 * where a point or an exponent is what makes the reader see a floating point number and not an
 * integer.
 */
#include "core/json/writer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/json/reader.hpp"

namespace quenbar::json {
namespace {

struct DoubleCase {
  double value;
  const char* text;
};

TEST(Writer, DoublesInShortestFormWithPointOrExponent) {
  // Plain digits are used from 1e-5 up to below 1e16 and an exponent outside that: 1e15 is spelled
  // out, 1e16 is not. NaN and the infinities become null because JSON has no form for them.
  const DoubleCase cases[] = {
      {-120.0, "-120.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {44100.0, "44100.0"},
      {-23.45, "-23.45"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e17, "1.5e17"},
      {-2e300, "-2e300"},
      {123456.789e3, "123456789.0"},
      {1e-5, "0.00001"},
      {1.5e-5, "0.000015"},
      {1e-6, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write_compact(Value(c.value)), c.text) << c.text;
  }
}

struct FloatCase {
  float value;
  const char* text;
};

TEST(Writer, FloatsInTheirOwnShortestForm) {
  // A float switches form elsewhere than a double: 1e13f takes an exponent although a double 1e15
  // does not, and 1e-6f is spelled out where a double gives 1e-6.
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {0.5f, "0.5"},
      {-0.0f, "-0.0"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e13"},
      {1e-6f, "0.000001"},
      {1e-7f, "1e-7"},
      {std::numeric_limits<float>::max(), "3.4028235e38"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write_compact(Value(c.value)), c.text) << c.text;
  }
  // The same float widened to double is a different number.
  EXPECT_EQ(write_compact(Value(static_cast<double>(0.1f))), "0.10000000149011612");
}

TEST(Writer, DoublesReadBackBitForBit) {
  const double values[] = {1.0 / 3.0,
                           0.1 + 0.2,
                           5e-324,
                           2.2250738585072014e-308,
                           9007199254740993.0,
                           -1e-300,
                           6.02214076e23,
                           -120.00000000000001,
                           0.999999999999999,
                           std::numeric_limits<double>::max()};
  for (const double d : values) {
    const Value back = parse(write_compact(Value(d)));
    // The kind has to survive as well as the number: 9007199254740993.0 is whole and without its
    // point would read back as an integer.
    ASSERT_TRUE(back.is_floating()) << d;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.as_double()), std::bit_cast<std::uint64_t>(d))
        << write_compact(Value(d));
  }
}

TEST(Writer, IntegersAcrossTheirFullRange) {
  EXPECT_EQ(write_compact(Value(std::numeric_limits<std::uint64_t>::max())),
            "18446744073709551615");
  EXPECT_EQ(write_compact(Value(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(write_compact(Value(std::uint16_t{4})), "4");
}

TEST(Writer, EscapesOnlyQuoteBackslashAndControls) {
  // The slash, 0x7F and the UTF-8 text must pass unescaped. The NUL is added as a one-character
  // string because a plain literal would end at it.
  const std::string raw = std::string("q\"b\\s/n\nr\rt\tb\bf\f") + '\x01' + '\x1f' + '\x7f' +
                          "é€😀" + std::string(1, '\0');
  EXPECT_EQ(write_compact(Value(raw)),
            "\"q\\\"b\\\\s/n\\nr\\rt\\tb\\bf\\f\\u0001\\u001f\x7f"
            "é€😀\\u0000\"");
  EXPECT_EQ(parse(write_compact(Value(raw))).as_string(), raw);
}

TEST(Writer, IllFormedUtf8IsReplacedSoTheOutputStaysValid) {
  // The literals are split where a letter such as `b` would otherwise be read as part of the hex
  // escape before it.
  const std::string bytes = std::string("a\xFF") + "b\xE2\x82" + "c\xED\xA0\x80" + "d\xF0\x9F\x98";
  const std::string text = write_compact(Value(bytes));
  // A sequence cut short gives one replacement character, as for E2 82, but ED A0 80 encodes a
  // surrogate and gives one for each of its three bytes.
  EXPECT_EQ(text,
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "d\xEF\xBF\xBD\"");
  EXPECT_NO_THROW(parse(text));
}

Value sample_document() {
  // Built from the inside out, because each container is moved into its parent once it is
  // complete.
  Value inner = Value::object();
  inner.set("empty", Value::array()).set("none", Value()).set("map", Value::object());
  Value list = Value::array();
  list.push_back(Value(1));
  list.push_back(Value(-120.0));
  list.push_back(std::move(inner));
  Value doc = Value::object();
  doc.set("name", Value("a\"b")).set("list", std::move(list)).set("ok", Value(true));
  return doc;
}

TEST(Writer, CompactHasNoWhitespace) {
  EXPECT_EQ(write_compact(sample_document()),
            R"({"name":"a\"b","list":[1,-120.0,{"empty":[],"none":null,"map":{}}],"ok":true})");
}

TEST(Writer, PrettyUsesTwoSpacesPerLevelAndNoFinalNewline) {
  // Empty arrays and objects stay on one line as [] and {}, while a filled one puts each element
  // on its own line.
  EXPECT_EQ(write_pretty(sample_document()),
            "{\n"
            "  \"name\": \"a\\\"b\",\n"
            "  \"list\": [\n"
            "    1,\n"
            "    -120.0,\n"
            "    {\n"
            "      \"empty\": [],\n"
            "      \"none\": null,\n"
            "      \"map\": {}\n"
            "    }\n"
            "  ],\n"
            "  \"ok\": true\n"
            "}");
  EXPECT_EQ(write_pretty(Value::array()), "[]");
  EXPECT_EQ(write_pretty(Value(2.5)), "2.5");
}

TEST(Writer, RoundTripKeepsOrderKindsAndDuplicates) {
  // The second `a` survives: parse keeps repeated members by default and the writer emits them as
  // they stand.
  const std::string text =
      R"({"z":1,"a":[true,false,null,1.0,-0.0,18446744073709551615],"a":"é","e":{}})";
  const Value v = parse(text);
  EXPECT_EQ(write_compact(v), text);
  EXPECT_EQ(parse(write_pretty(v)), v);
}

}  // namespace
}  // namespace quenbar::json
