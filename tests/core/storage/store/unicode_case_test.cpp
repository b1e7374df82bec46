// Full Unicode case mapping of stored texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/store/unicode_case.hpp"

namespace quenbar::storage {
namespace {

TEST(UnicodeCaseTest, FullMappingsBeyondOneCharacterAndBeyondAscii) {
  struct Case {
    std::string text;
    std::string upper;
    std::string lower;
  };
  const std::vector<Case> cases = {
      {"aiff", "AIFF", "aiff"},
      {"straße", "STRASSE", "straße"},  // one character becomes two
      {"ﬂac", "FLAC", "ﬂac"},           // a ligature
      {"Ёлка", "ЁЛКА", "ёлка"},
      {"ΣΟΦΟΣ", "ΣΟΦΟΣ", "σοφος"},  // the final sigma
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_upper_case(c.text), c.upper) << c.text;
    EXPECT_EQ(to_lower_case(c.text), c.lower) << c.text;
  }
  // Bytes that are not UTF-8 are kept.
  EXPECT_EQ(to_upper_case("a\xff\xc3"), "A\xff\xc3");
}

}  // namespace
}  // namespace quenbar::storage
