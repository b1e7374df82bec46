// The schema upgrade step by step: each step against its fixture, a document of the version
// before it and the document it must become, and the choice of steps by the stored version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/schema_migration.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

std::string fixture(const std::string& name) {
  const std::string path =
      std::string(QUENBAR_TESTS_DIR) + "/core/storage/document/fixtures/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture text with its schemaVersion member replaced, or removed when there is none.
std::string with_version(std::string text, std::optional<std::uint32_t> version) {
  const std::string member = "\"schemaVersion\": ";
  const std::size_t start = text.find(member);
  const std::size_t end = text.find(',', start) + 1;
  text.replace(start, end - start,
               version ? member + std::to_string(*version) + "," : std::string());
  return text;
}

TEST(SchemaStepsTest, EachStepMakesTheExpectedDocumentOfItsFixture) {
  struct Case {
    std::uint32_t to_version;
    const char* before;
    const char* after;
  };
  const std::vector<Case> cases = {
      {10, "step_to_10/before.json", "step_to_10/after.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const auto steps = schema_steps();
    const auto step = std::find_if(steps.begin(), steps.end(), [&c](const SchemaStep& s) {
      return s.to_version == c.to_version;
    });
    ASSERT_NE(step, steps.end());
    AppStorageData data = parse_storage_data(fixture(c.before));
    EXPECT_EQ(data.schema_version, c.to_version - 1);
    const AppStorageData expected = parse_storage_data(fixture(c.after));
    ASSERT_EQ(expected.schema_version, c.to_version);

    const AppStorageData stored = data;
    step->apply(data);
    data.schema_version = c.to_version;
    EXPECT_EQ(serialize_storage_data(data), serialize_storage_data(expected));

    // A document already at the step's version does not take it again.
    AppStorageData current = stored;
    run_schema_steps(current, c.to_version);
    EXPECT_EQ(current, stored);
  }
}

// Every version before 10 takes the same step; a current document takes none and loads as
// stored, repairs and all.
TEST(SchemaStepsTest, LoadRunsTheStepsPastTheStoredVersion) {
  const std::string before = fixture("step_to_10/before.json");
  const AppStorageData upgraded = parse_storage_data(fixture("step_to_10/after.json"));
  struct Case {
    std::optional<std::uint32_t> stored;
    AppStorageData expected;
  };
  AppStorageData as_stored = parse_storage_data(with_version(before, 10));
  const std::vector<Case> cases = {
      {std::nullopt, upgraded}, {1, upgraded}, {5, upgraded}, {9, upgraded}, {10, as_stored}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "no schemaVersion");
    testing::TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    testing::write_file(storage.main_path(), with_version(before, c.stored));
    const AppStorageData loaded = storage.load();
    EXPECT_EQ(serialize_storage_data(loaded), serialize_storage_data(c.expected));
    EXPECT_EQ(testing::read_file(storage.main_path()) != with_version(before, c.stored),
              c.stored != 10u)
        << "an upgraded store is saved, a current one left as it is";
  }
}

}  // namespace
}  // namespace quenbar::storage
