/*
 * Checks append_quoted, which adds a quoted string to the end of an output in either JSON or
 * message style, and the reader's error texts that show strings in message style.
 */
#include "core/json/escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/json/record.hpp"

namespace quenbar::json {
namespace {

struct QuotingCase {
  std::string_view input;
  const char* json;
  const char* message;
};

// The two quotings share the common escapes and part where JSON and the debug style differ.
TEST(Escape, EachQuotingWritesItsOwnEscapes) {
  using namespace std::string_view_literals;
  // The NUL case needs the sv literal: a view made from a plain char pointer would end at the NUL
  // and hold just "z".
  const QuotingCase cases[] = {
      {"plain text", R"("plain text")", R"("plain text")"},
      {"", R"("")", R"("")"},
      {"q\"b\\s/", R"("q\"b\\s/")", R"("q\"b\\s/")"},
      {"n\nr\rt\t", R"("n\nr\rt\t")", R"("n\nr\rt\t")"},
      {"b\bf\f", R"("b\bf\f")", R"("b\u{8}f\u{c}")"},
      {"z\0z"sv, R"("z\u0000z")", R"("z\0z")"},
      {"\x01\x1f", R"("\u0001\u001f")", R"("\u{1}\u{1f}")"},
      {"del\x7f", "\"del\x7f\"", R"("del\u{7f}")"},
      {"é€😀", "\"é€😀\"", "\"é€😀\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    std::string json;
    EXPECT_TRUE(append_quoted(json, c.input, Quoting::Json));
    EXPECT_EQ(json, c.json);
    std::string message;
    EXPECT_TRUE(append_quoted(message, c.input, Quoting::Message));
    EXPECT_EQ(message, c.message);
  }
}

TEST(Escape, IllFormedUtf8IsReplacedInJsonAndPassedThroughInMessages) {
  // In JSON the cut C3 becomes one U+FFFD and the "(" after it survives, while ED A0 80 becomes
  // three, one for each byte.
  const std::string_view input = "a\xC3(b\xED\xA0\x80";  // a cut sequence, then a surrogate
  // Starts non-empty to show that the output is appended to, not overwritten.
  std::string json = "x";
  EXPECT_FALSE(append_quoted(json, input, Quoting::Json));
  EXPECT_EQ(json, "x\"a\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  std::string message;
  // True even for ill-formed input, because this style replaces nothing.
  EXPECT_TRUE(append_quoted(message, input, Quoting::Message));
  EXPECT_EQ(message, "\"" + std::string(input) + "\"");
}

TEST(Escape, ReaderMessagesQuoteTheOffendingString) {
  EXPECT_EQ(describe(Value(std::string("a\tb\x01\"c"))), R"(string "a\tb\u{1}\"c")");
  EXPECT_STREQ(invalid_type(Value(std::string("x\n")), "u32").what(),
               R"(invalid type: string "x\n", expected u32)");
}

}  // namespace
}  // namespace quenbar::json
