// Copying the data kept under the legacy names.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Checks the copying of data kept under legacy file names to the current ones, with the current
// storage directory and a sibling legacy directory inside one temporary directory. Migration first
// looks for a current main file or backup and stops if there is one. Otherwise it takes the first
// directory that holds legacy files, the storage directory before the sibling, and copies them
// byte for byte without parsing. Damage in the copied bytes therefore only shows at the next load,
// which the last test follows through recovery and upgrade.
struct Layout {
  testing::TempDir temp;
  // Members are initialized in the order of declaration, so temp has to stay above the two paths
  // built from it.
  fs::path store = temp.path() / "com.quenbar.desktop";
  fs::path legacy = temp.path() / "com.corvelanthis.desktop";
};

TEST(LegacyMigrationTest, CopiesTheLegacyFilesOfTheFirstCandidateUnchanged) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path relative to the parent
    // What the migration answers: true if it copied at least one file.
    bool copied;
    // Contents expected under the current names; an empty optional means that the file must not
    // exist.
    std::optional<std::string> main, backup, corrupt;
  };
  // The choice is made per directory and not per file: a lone legacy corrupt copy in the storage
  // directory is enough to leave the sibling's main file uncopied. In the last row the current
  // corrupt copy keeps its bytes "old", because the legacy side has no corrupt copy to put there.
  const std::vector<Case> cases = {
      {"nothing anywhere", {}, false, {}, {}, {}},
      {"legacy files in the storage directory",
       {{"com.quenbar.desktop/corvelanthis.storage.json", "main bytes"},
        {"com.quenbar.desktop/corvelanthis.storage.backup.json", "backup bytes"},
        {"com.quenbar.desktop/corvelanthis.storage.corrupt.json", "corrupt bytes"}},
       true,
       "main bytes",
       "backup bytes",
       "corrupt bytes"},
      {"legacy files in the sibling directory",
       {{"com.corvelanthis.desktop/corvelanthis.storage.backup.json", "{not json"}},
       true,
       {},
       "{not json",
       {}},
      {"both directories: only the storage directory's files",
       {{"com.quenbar.desktop/corvelanthis.storage.corrupt.json", "here"},
        {"com.corvelanthis.desktop/corvelanthis.storage.json", "there"}},
       true,
       {},
       {},
       "here"},
      {"a current main file stops it",
       {{"com.quenbar.desktop/quenbar.storage.json", "current"},
        {"com.corvelanthis.desktop/corvelanthis.storage.json", "legacy"}},
       false,
       "current",
       {},
       {}},
      {"a current backup stops it",
       {{"com.quenbar.desktop/quenbar.storage.backup.json", "current"},
        {"com.corvelanthis.desktop/corvelanthis.storage.json", "legacy"}},
       false,
       {},
       "current",
       {}},
      {"a current corrupt copy alone does not stop it",
       {{"com.quenbar.desktop/quenbar.storage.corrupt.json", "old"},
        {"com.corvelanthis.desktop/corvelanthis.storage.json", "legacy"}},
       true,
       "legacy",
       {},
       "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new layout for each row, so no file of an earlier row can stop or feed the migration.
    Layout layout;
    for (const auto& [path, bytes] : c.files) {
      write_file(layout.temp.path() / path, bytes);
    }
    const JsonStorage storage(layout.store, real_file_system());
    EXPECT_EQ(storage.migrate_legacy_storage(layout.legacy), c.copied);
    EXPECT_EQ(read_file(storage.main_path()), c.main);
    EXPECT_EQ(read_file(storage.backup_path()), c.backup);
    EXPECT_EQ(read_file(storage.corrupt_path()), c.corrupt);
    // The legacy files stay where they are.
    for (const auto& [path, bytes] : c.files) {
      EXPECT_EQ(read_file(layout.temp.path() / path), bytes);
    }
  }
}

TEST(LegacyMigrationTest, NoLegacyDirectoryAndNothingStoredCreatesNothing) {
  Layout layout;
  const JsonStorage storage(layout.store, real_file_system());
  EXPECT_FALSE(storage.migrate_legacy_storage(std::nullopt));
  // Naming the storage directory itself as the legacy one is allowed and finds nothing more.
  EXPECT_FALSE(storage.migrate_legacy_storage(layout.store));
  EXPECT_FALSE(fs::exists(layout.store));
}

TEST(LegacyMigrationTest, DirectoriesUnderLegacyNamesDoNotCount) {
  Layout layout;
  // A directory with the legacy main file's name must not make the storage directory the chosen
  // source, or the sibling's real file would be passed over.
  fs::create_directories(layout.store / kLegacyMainFileName);
  write_file(layout.legacy / kLegacyMainFileName, "from the sibling");
  const JsonStorage storage(layout.store, real_file_system());
  EXPECT_TRUE(storage.migrate_legacy_storage(layout.legacy));
  EXPECT_EQ(read_file(storage.main_path()), "from the sibling");
}

TEST(LegacyMigrationTest, CorruptCopyAloneIsCopiedAgainUntilASaveCreatesTheMainFile) {
  Layout layout;
  write_file(layout.legacy / kLegacyCorruptFileName, "damaged");
  const JsonStorage storage(layout.store, real_file_system());
  EXPECT_TRUE(storage.migrate_legacy_storage(layout.legacy));
  // The first call created only a corrupt copy, which does not stop a migration, so the second one
  // copies again and answers true.
  EXPECT_TRUE(storage.migrate_legacy_storage(layout.legacy));
  // With neither main file nor backup the load answers a new document. Saving it creates the main
  // file, and that stops the third migration.
  storage.save(storage.load());
  EXPECT_FALSE(storage.migrate_legacy_storage(layout.legacy));
  EXPECT_EQ(read_file(storage.corrupt_path()), "damaged");
}

TEST(LegacyMigrationTest, AFailedCopyKeepsTheFilesCopiedBeforeIt) {
  Layout layout;
  write_file(layout.legacy / kLegacyMainFileName, "main");
  write_file(layout.legacy / kLegacyBackupFileName, "backup");
  // The fault hits only the reading of the legacy backup, which comes after the main file was
  // copied.
  testing::FaultyFileSystem faulty(testing::FaultyFileSystem::Op::Read, kLegacyBackupFileName);
  const JsonStorage storage(layout.store, faulty);
  try {
    storage.migrate_legacy_storage(layout.legacy);
    FAIL() << "copied";
  } catch (const StorageError& error) {
    EXPECT_EQ(std::string(error.what()), "Storage I/O error: Input/output error (os error 5)");
  }
  // The copy is not undone: the main file stays, and the backup that failed does not appear.
  EXPECT_EQ(read_file(storage.main_path()), "main");
  EXPECT_FALSE(fs::exists(storage.backup_path()));
}

TEST(LegacyMigrationTest, AMainFileThatCannotBeLookedAtIsNotTakenForAbsent) {
  Layout layout;
  write_file(layout.legacy / kLegacyMainFileName, "legacy");
  // EACCES says that the file could not be examined, not that it is missing. Taking it for absent
  // could overwrite current data with legacy data.
  testing::FaultyFileSystem faulty(testing::FaultyFileSystem::Op::Status, kMainFileName, EACCES);
  const JsonStorage storage(layout.store, faulty);
  try {
    storage.migrate_legacy_storage(layout.legacy);
    FAIL() << "copied over a main file that could not be examined";
  } catch (const StorageError& error) {
    EXPECT_EQ(std::string(error.what()), "Storage I/O error: Permission denied (os error 13)");
  }
  // The error comes before the storage directory is created.
  EXPECT_FALSE(fs::exists(layout.store));
}

// A legacy store as the earlier release left it: the migrated document loads and upgrades.
TEST(LegacyMigrationTest, LegacyDocumentLoadsThroughTheCurrentNames) {
  Layout layout;
  // Version 9 is one below the current version, so this document needs both the recovery and the
  // upgrade.
  const std::string legacy_document =
      R"({"schemaVersion": 9, "settings": {"language": "en", "onboardingVersion": 2},
          "recentFiles": [{"path": "/old.wav", "addedAtMs": 7}], "currentSession": {"activePath": null}})";
  // Not valid JSON, but migration copies it all the same, because it does not look at the content.
  write_file(layout.legacy / kLegacyMainFileName, "{damaged");
  write_file(layout.legacy / kLegacyBackupFileName, legacy_document);
  const JsonStorage storage(layout.store, real_file_system());
  ASSERT_TRUE(storage.migrate_legacy_storage(layout.legacy));

  // The load fails to parse the copied main file, keeps it as the corrupt copy, reads the backup
  // of version 9 and answers it as version 10.
  const AppStorageData loaded = storage.load();
  EXPECT_EQ(loaded.schema_version, 10u);
  EXPECT_EQ(loaded.settings.onboarding_version, 2u);
  EXPECT_EQ(loaded.recent_files, (std::vector<RecentFile>{{"/old.wav", 7}}));
  // The damaged legacy main file was restored from the legacy backup and kept aside.
  EXPECT_EQ(read_file(storage.corrupt_path()), "{damaged");
  // Recovery works on the copies, so the legacy directory still holds the damaged original.
  EXPECT_EQ(read_file(layout.legacy / kLegacyMainFileName), "{damaged");
}

}  // namespace
}  // namespace quenbar::storage
