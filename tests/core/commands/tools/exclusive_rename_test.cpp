/*
 * Checks that moving a file to a new name never replaces a file already there, using real files in
 * a temporary folder. The tests write small files with distinct contents, call the rename, then
 * read both paths back, so a refusal has to leave source and destination as they were. The direct
 * rename and its link-based fallback are held to the same results: an empty error code on success,
 * file_exists when the name is taken, and no_such_file_or_directory when the source is gone.
 */
#include "core/commands/tools/exclusive_rename.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.hpp"

namespace quenbar::commands::tools {
namespace {

namespace fs = std::filesystem;

class ExclusiveRenameTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& content) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  quenbar::testing::TempFolder folder_{"quenbar-rename"};
  // Initialised from folder_, so it must stay declared after it.
  fs::path dir_ = folder_.path();
};

TEST_F(ExclusiveRenameTest, MovesTheFileWhenTheDestinationIsFree) {
  fs::path from = write("mix v1.wav", "audio");
  fs::path to = dir_ / "mix final.wav";
  EXPECT_FALSE(rename_no_replace(from, to));
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(read(to), "audio");
}

TEST_F(ExclusiveRenameTest, NeverReplacesAnExistingDestination) {
  fs::path from = write("a.wav", "new");
  fs::path to = write("b.wav", "kept");
  std::error_code error = rename_no_replace(from, to);
  // Compared with the portable condition, not a raw number, so the test does not depend on the
  // error's category.
  EXPECT_EQ(error, std::errc::file_exists);
  EXPECT_EQ(read(from), "new");
  EXPECT_EQ(read(to), "kept");
}

// The fallback for file systems without the no-replace rename keeps the same promises.
TEST_F(ExclusiveRenameTest, LinkThenUnlinkMovesOrRefusesLikeTheRename) {
  fs::path from = write("a.wav", "new");
  fs::path taken = write("b.wav", "kept");
  EXPECT_EQ(link_then_unlink(from, taken), std::errc::file_exists);
  EXPECT_EQ(read(from), "new");
  EXPECT_EQ(read(taken), "kept");

  fs::path to = dir_ / "c.wav";
  EXPECT_FALSE(link_then_unlink(from, to));
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(read(to), "new");
  // The new name starts as a second hard link to the same file, making the count 2; a count of 1
  // means the old name was really removed.
  EXPECT_EQ(fs::hard_link_count(to), 1u);
  // Linking fails first when the source is missing, so there is nothing to unlink.
  EXPECT_EQ(link_then_unlink(dir_ / "gone.wav", dir_ / "d.wav"),
            std::errc::no_such_file_or_directory);
}

TEST_F(ExclusiveRenameTest, MissingSourceAnswersTheSystemError) {
  std::error_code error = rename_no_replace(dir_ / "gone.wav", dir_ / "b.wav");
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(error.message().empty());
}

}  // namespace
}  // namespace quenbar::commands::tools
