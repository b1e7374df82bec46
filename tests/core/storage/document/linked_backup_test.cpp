// The backup of a main file whose bytes this process knows (it wrote or read them) and compared
// again in the save is that same file under a second name; any other main file is copied.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <string>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

ino_t inode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_ino;
}

AppStorageData with_onboarding(std::uint32_t version) {
  AppStorageData data;
  data.settings.onboarding_version = version;
  return data;
}

TEST(LinkedBackup, KeepsTheFileThisProcessWroteAndCopiesAnyOther) {
  testing::TempDir dir;
  const JsonStorage storage(dir.path(), real_file_system());
  storage.save(with_onboarding(1));
  const std::string first = *testing::read_file(storage.main_path());
  const ino_t first_file = inode_of(storage.main_path());
  storage.save(with_onboarding(2));
  EXPECT_EQ(testing::read_file(storage.backup_path()), first);
  EXPECT_EQ(inode_of(storage.backup_path()), first_file);
  EXPECT_NE(inode_of(storage.main_path()), first_file);

  // Written by someone else: same bytes in the backup, in a file of its own.
  const std::string outside = serialize_storage_data(with_onboarding(3));
  testing::write_file(storage.main_path(), outside);
  const ino_t outside_file = inode_of(storage.main_path());
  JsonStorage(dir.path(), real_file_system()).save(with_onboarding(4));
  EXPECT_EQ(testing::read_file(storage.backup_path()), outside);
  EXPECT_NE(inode_of(storage.backup_path()), outside_file);
  EXPECT_TRUE(testing::temporary_files(dir.path()).empty());

  // Read by this process first: compared in the save, then linked.
  testing::write_file(storage.main_path(), outside);
  const ino_t read_inode = inode_of(storage.main_path());
  ASSERT_EQ(storage.load(), with_onboarding(3));
  storage.save(with_onboarding(5));
  EXPECT_EQ(inode_of(storage.backup_path()), read_inode);
  EXPECT_EQ(testing::read_file(storage.backup_path()), outside);
}

// A main name that is a symbolic link is copied: a link to it would make the backup a link too.
TEST(LinkedBackup, AMainFileReachedThroughASymbolicLinkIsCopied) {
  testing::TempDir dir;
  const JsonStorage storage(dir.path(), real_file_system());
  const std::string text = serialize_storage_data(with_onboarding(1));
  testing::write_file(dir.path() / "elsewhere.json", text);
  std::filesystem::create_symlink(dir.path() / "elsewhere.json", storage.main_path());
  ASSERT_EQ(storage.load(), with_onboarding(1));
  storage.save(with_onboarding(2));
  EXPECT_FALSE(std::filesystem::is_symlink(storage.backup_path()));
  EXPECT_EQ(testing::read_file(storage.backup_path()), text);
  EXPECT_EQ(testing::read_file(dir.path() / "elsewhere.json"), text);
}

// Whether the backup is the main file linked or a copy made beside the new text, a save that fails
// at any step leaves a document in both names and no temporary file, and the next load reads
// what the files hold.
TEST(LinkedBackup, ASaveFailingAtAnyStepLeavesNoTemporaryFileWithEitherSource) {
  using Op = testing::FaultyFileSystem::Op;
  const std::string older = serialize_storage_data(with_onboarding(0));
  const std::string main = serialize_storage_data(with_onboarding(1));
  const AppStorageData next = with_onboarding(2);
  AppStorageData unreadable = with_onboarding(2);
  unreadable.settings.reference_player.track_a_volume = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Op op;
    const char* path_part;
    const AppStorageData& saved;
    const std::string& backup_after;
  };
  const Case cases[] = {
      {"the new text would not read back", Op::None, "", unreadable, older},
      {"writing the main file fails", Op::Write, kMainFileName, next, main},
      {"renaming the backup fails", Op::Rename, kBackupFileName, next, older},
      {"renaming the main file fails", Op::Rename, kMainFileName, next, main},
  };
  for (const bool linked : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(linked ? "linked: " : "copied: ") + c.name);
      testing::TempDir dir;
      const JsonStorage storage(dir.path(), real_file_system());
      if (linked) {
        // Written by this process, so the next save links the main file.
        storage.save(with_onboarding(0));
        storage.save(with_onboarding(1));
      } else {
        testing::write_file(storage.main_path(), main);
        testing::write_file(storage.backup_path(), older);
      }
      testing::FaultyFileSystem faulty(c.op, c.path_part);
      EXPECT_NE(testing::error_of([&] { JsonStorage(dir.path(), faulty).save(c.saved); }),
                "(no error)");
      if (c.op != Op::None) {
        EXPECT_EQ(faulty.failures(), 1);
      }
      EXPECT_EQ(testing::read_file(storage.main_path()), main);
      EXPECT_EQ(testing::read_file(storage.backup_path()), c.backup_after);
      EXPECT_TRUE(testing::temporary_files(dir.path()).empty());
      EXPECT_EQ(storage.load(), with_onboarding(1));
    }
  }
}

}  // namespace
}  // namespace quenbar::storage
