/*
 * Checks that white space, Unicode kinds included, is cut from both ends of a text before the text
 * is tested for emptiness and then for length. A table drives normalize_text, where each case
 * expects either a result or an error message. Paths and invalid UTF-8 have short tests of their
 * own.
 */
#include "core/storage/store/text_normalization.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

// The unit may be several bytes long: "\xD1\x8F" repeated 80 times is 160 bytes but 80 characters.
std::string repeat(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += unit;
  }
  return text;
}

struct TextCase {
  const char* name;
  std::string input;
  // The limit counts code points left after trimming. 79 letters, an "e" and a combining accent
  // make 81 and fail at 80, while 70 letters between 20 spaces pass.
  std::uint64_t max;
  bool allow_empty;
  std::optional<std::string> result;  // nothing: fails with `error`
  std::string error;
};

TEST(NormalizeTextTest, TrimsAndChecksEmptinessThenLength) {
  // In the result column {} means no value, so a failure is expected, while "" is an empty text
  // that was accepted.
  const std::vector<TextCase> cases = {
      {"spaces around", "  two words\n", 80, false, "two words", ""},
      {"blank refused", "   ", 80, false, {}, "Label is empty."},
      {"blank allowed", " \t ", 80, true, "", ""},
      {"exactly the limit", repeat("a", 100), 100, false, repeat("a", 100), ""},
      {"one over the limit",
       repeat("a", 101),
       100,
       false,
       {},
       "Label is longer than 100 characters."},
      {"Cyrillic counts letters, not bytes", repeat("\xD1\x8F", 80), 80, false,
       repeat("\xD1\x8F", 80), ""},
      {"a combining mark counts as a character",
       repeat("a", 79) + "e\xCC\x81",
       80,
       false,
       {},
       "Label is longer than 80 characters."},
      {"trimmed spaces do not count", repeat(" ", 10) + repeat("b", 70) + repeat(" ", 10), 80,
       false, repeat("b", 70), ""},
      {"no-break and ideographic spaces are trimmed", "\xC2\xA0x\xE3\x80\x80", 80, false, "x", ""},
      {"zero-width space and BOM character stay", "\xE2\x80\x8Bx\xEF\xBB\xBF", 80, false,
       "\xE2\x80\x8Bx\xEF\xBB\xBF", ""},
      {"line and paragraph separators are trimmed", "\xE2\x80\xA8x\xE2\x80\xA9", 80, false, "x",
       ""},
      {"empty check comes before the length check", "  ", 0, false, {}, "Label is empty."},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::string out = normalize_text(c.input, "Label", c.max, c.allow_empty);
      // Catches a text accepted where an error was due; the handler catches the opposite. Both
      // checks stop the test, so the result is read only when there is one.
      ASSERT_TRUE(c.result.has_value()) << "accepted: " << out;
      EXPECT_EQ(out, *c.result);
    } catch (const StorageError& error) {
      ASSERT_FALSE(c.result.has_value()) << error.what();
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
}

TEST(NormalizePathStringTest, TrimsOnlyTheEnds) {
  EXPECT_EQ(normalize_path_string("\t/music/My Track.wav "), "/music/My Track.wav");
  EXPECT_EQ(normalize_path_string("relative/../x"), "relative/../x");
  for (const char* blank : {"", "  ", "\n\xE3\x80\x80"}) {
    try {
      normalize_path_string(blank);
      // Reached only when nothing was thrown. It records the failure without throwing, so the
      // handler below is not entered.
      ADD_FAILURE() << "accepted a blank path";
    } catch (const StorageError& error) {
      EXPECT_EQ(error.kind(), StorageError::Kind::EmptyPath);
      EXPECT_EQ(std::string(error.what()), "Path is empty.");
    }
  }
}

TEST(NormalizeTextTest, InvalidUtf8IsKeptAsText) {
  // Bytes that are not UTF-8 are never mistaken for white space at either end.
  EXPECT_EQ(normalize_text(" \xFF ", "L", 10, false), "\xFF");
  // "\xE3\x80" is an ideographic space without its third byte. It must stay, and only the plain
  // spaces around the text go.
  EXPECT_EQ(normalize_text(" a\xE3\x80 ", "L", 10, false), "a\xE3\x80");
}

}  // namespace
}  // namespace quenbar::storage
