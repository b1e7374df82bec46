// How a report path's extension is judged, and what counts as inside the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/reports/report_path.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::commands::reports {
namespace {

namespace fs = std::filesystem;

// Checks two separate judgements about a report path. The extension is decided from the text
// alone, so the paths in its table need not exist. Whether a path lies inside a folder is decided
// on the real file system, so that test first builds folders, a file and symbolic links and then
// asks about names that mostly do not exist yet.
TEST(ReportPathTest, ExtensionIsTheLastNameAfterItsLastDotIgnoringAsciiCase) {
  struct Case {
    std::string path;
    const char* expected;
    bool passes;
  };
  // A trailing slash or "/." is passed over to find the last name. A dot that opens the name
  // starts no extension, so ".json" has none, while the last dot of "..json" is its second
  // character and counts.
  const std::vector<Case> cases = {
      {"/tmp/REPORT.HTML", "html", true},
      {"x.Html", "html", true},
      {"/tmp/a.b.json", "json", true},
      {"/tmp/x.json/", "json", true},
      {"/tmp/x.json/./", "json", true},
      {"/tmp/..json", "json", true},
      {"report.htm", "html", false},
      {"report.html.txt", "html", false},
      {"report.", "html", false},
      {".json", "json", false},
      {"/tmp/.json", "json", false},
      {"/tmp/x.json/..", "json", false},
      {"/", "json", false},
      {"report.PDF", "pdf", true},
      {"report.p\xC3\x84"
       "f",
       "paf", false},
      {"report.\xFF", "\xFF", false},  // not valid text
      // Only the ASCII letters fold: the Kelvin sign is not "k".
      {"mark.\xE2\x84\xAA", "k", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_extension(c.path, c.expected), c.passes) << c.path;
  }
  // An empty extension and none at all are different answers: "report." ends in a dot, while
  // ".pdf" is a bare name.
  EXPECT_EQ(path_extension("report."), std::optional<std::string_view>(""));
  EXPECT_EQ(path_extension(".pdf"), std::nullopt);
}

TEST(ReportPathTest, InsideTheFolderFollowsLinksAndDotDot) {
  storage::testing::TempDir temp;
  const fs::path data = temp.path() / "data";
  fs::create_directories(data / "sub");
  fs::create_directories(temp.path() / "elsewhere");
  fs::create_symlink(data, temp.path() / "alias");
  storage::testing::write_file(data / "store.json", "{}");
  // Name and folder of this link lie outside the data folder and only its target lies inside,
  // which is what has to count.
  fs::create_symlink(data / "store.json", temp.path() / "elsewhere" / "innocent.json");

  // The folder itself counts as inside. "data-other" merely begins with the same letters, so
  // comparing the paths as plain text would give a false match.
  const std::vector<std::pair<fs::path, bool>> cases = {
      {data / "new.html", true},
      {data / "sub" / "x.pdf", true},
      {data, true},
      {temp.path() / "elsewhere" / ".." / "data" / "x.json", true},
      {temp.path() / "alias" / "x.json", true},
      {temp.path() / "elsewhere" / "innocent.json", true},
      {temp.path() / "elsewhere" / "x.json", false},
      {temp.path() / "data-other" / "x.json", false},
      {temp.path() / "x.json", false},
  };
  for (const auto& [path, inside] : cases) {
    EXPECT_EQ(is_inside_folder(path, data), inside) << path;
  }
}

}  // namespace
}  // namespace quenbar::commands::reports
