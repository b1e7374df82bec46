// Byte lists read straight into bytes, with the record reader's texts for what is not a byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/writer.hpp"

namespace quenbar::json {
namespace {

struct Outcome {
  std::string tree;
  std::vector<std::uint8_t> bytes;
  std::string error;
  bool captured = false;
};

Outcome read_bytes(const std::string& text) {
  ByteLists lists{{"bytes"}, {}};
  Outcome out;
  out.tree = write_compact(parse(text, DuplicateKeys::Keep, lists));
  if (const auto found = lists.lists.find("bytes"); found != lists.lists.end()) {
    out.captured = true;
    out.bytes = found->second.bytes;
    out.error = found->second.error;
  }
  return out;
}

TEST(ByteListsTest, NamedTopLevelArraysBecomeBytes) {
  const Outcome read = read_bytes(R"({"path":"a","bytes":[37,80,0,255],"other":[1,2]})");
  EXPECT_EQ(read.tree, R"({"path":"a","bytes":null,"other":[1,2]})");
  EXPECT_EQ(read.bytes, (std::vector<std::uint8_t>{37, 80, 0, 255}));
  EXPECT_EQ(read.error, "");

  // Not an array, or not at the top: left in the tree.
  EXPECT_FALSE(read_bytes(R"({"bytes":"x"})").captured);
  EXPECT_EQ(read_bytes(R"({"bytes":"x"})").tree, R"({"bytes":"x"})");
  EXPECT_EQ(read_bytes(R"({"inner":{"bytes":[1]}})").tree, R"({"inner":{"bytes":[1]}})");
  EXPECT_EQ(read_bytes(R"([{"bytes":[1]}])").tree, R"([{"bytes":[1]}])");
  // Given twice, the later list counts.
  EXPECT_EQ(read_bytes(R"({"bytes":[1,300],"bytes":[2]})").bytes, std::vector<std::uint8_t>{2});
  EXPECT_EQ(read_bytes(R"({"bytes":[1,300],"bytes":[2]})").error, "");
}

TEST(ByteListsTest, WhatIsNotAByteKeepsTheFirstReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[256]", "invalid value: integer `256`, expected u8"},
      {"[1,-1]", "invalid value: integer `-1`, expected u8"},
      {"[1.5]", "invalid type: floating point `1.5`, expected u8"},
      {"[-0]", "invalid type: floating point `-0.0`, expected u8"},
      {R"(["1"])", R"(invalid type: string "1", expected u8)"},
      {"[null,300]", "invalid type: null, expected u8"},
      {"[[1],2]", "invalid type: sequence, expected u8"},
      {R"([{"a":[300]},1])", "invalid type: map, expected u8"},
  };
  for (const auto& [list, expected] : cases) {
    const Outcome read = read_bytes(R"({"bytes":)" + list + R"(,"after":-0})");
    EXPECT_EQ(read.error, expected) << list;
    // The rest of the text is still read in step (a later -0 stays a float).
    EXPECT_EQ(read.tree, R"({"bytes":null,"after":-0.0})") << list;
  }
}

}  // namespace
}  // namespace quenbar::json
