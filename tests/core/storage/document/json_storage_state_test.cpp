// The stored files through every state of the store and every failure of the file system:
// what each call answers and which files it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/json/error.hpp"
#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/atomic_write.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

using testing::FaultyFileSystem;
using testing::TempDir;
using Op = FaultyFileSystem::Op;
namespace fs = std::filesystem;

// Runs loads and saves against chosen combinations of main, backup and corrupt files, with and
// without an injected file system failure, and checks the error, the loaded document and the exact
// bytes left behind. This builder makes documents that differ in version number, language and
// recent path, and their serialized forms serve as the fixtures kA and kB. A table of cases
// combines these fixtures with an action and a fault, and one test runs each row in its own
// directory. The remaining tests cover what the table does not express: directories in place of
// files, unknown keys, temporary file names, values that cannot be read back, and cleaning up
// after failed or killed saves.
AppStorageData document(std::uint32_t onboarding, AppLanguage language = AppLanguage::En) {
  AppStorageData data;
  data.settings.onboarding_version = onboarding;
  data.settings.language = language;
  data.recent_files.push_back({"/music/track-" + std::to_string(onboarding) + ".wav", 1000});
  return data;
}

// Gets the expected message by running the real parser on the same bytes, so the table does not
// depend on the parser's wording. Bytes that parse would make the case meaningless, so they end in
// a logic_error instead of an empty expectation.
std::string json_error_of(const std::string& bytes) {
  try {
    parse_storage_data(bytes);
  } catch (const json::Error& error) {
    // Wrapped the way a load reports it, so that the whole text can be compared.
    return StorageError::json(error.what()).what();
  }
  throw std::logic_error("fixture parses");
}

// The exact bytes a save of this document writes, used both as a starting file and as an expected
// result. These constants are initialized in order, so kA has to come before kDamaged, which is
// cut from it.
const std::string kA = serialize_storage_data(document(1));
const std::string kB = serialize_storage_data(document(2, AppLanguage::Ru));
const std::string kDamaged = kA.substr(0, kA.size() / 2);
// Broken differently from kDamaged: a complete object with a trailing comma instead of a text cut
// in half. The expected error can then show which of two damaged files was reported.
const std::string kDamagedOther = "{\"settings\": {},}";
// White space only. Such a file holds no document: with a blank backup too, a load answers a new
// store instead of an error.
const std::string kBlank = "  \r\n\t\n";
// The bytes FF and FE never occur in valid UTF-8, while the JSON around them is well formed, so
// the encoding alone makes this file damaged.
const std::string kNotUtf8 = "{\"schemaVersion\": 10, \"x\": \"\xff\xfe\"}";
const std::string kOlder =
    R"({"schemaVersion": 3, "settings": {"language": "en"}, "recentFiles": [], "currentSession": {}})";
// One above the current version 10, the smallest number that has to be refused.
const std::string kNewer =
    R"({"schemaVersion": 11, "settings": {}, "recentFiles": [], "currentSession": {}})";
// Well-formed JSON of the current schema version that is refused for its content, progress version
// 2. It shows that this leads to the validation error and not to a recovery.
const std::string kBadProgress =
    R"({"schemaVersion": 10, "settings": {}, "recentFiles": [], "currentSession": {},
        "earTrainingProgress": {"progressVersion": 2, "sessions": []}})";

// The expected upgrade is the old document as parsed, with its version number raised. The same
// value serves as the loaded document and, serialized, as the main file after the load.
AppStorageData migrated_older() {
  AppStorageData data = parse_storage_data(kOlder);
  data.schema_version = kCurrentSchemaVersion;
  return data;
}

// Describes the store before or after a case. An empty optional means that the file does not
// exist, which is different from a file with blank content.
struct Files {
  std::optional<std::string> main;
  std::optional<std::string> backup;
  std::optional<std::string> corrupt;
};

// SaveB saves the document whose text is kB. SaveInvalid saves one with an unsupported progress
// version, which must be refused before any file changes.
enum class Action { Load, SaveB, SaveInvalid };

// The default operation None injects nothing. The path part picks the files concerned; as a
// temporary file carries its target's name, naming the main file also covers the temporary file
// written for it.
struct Fault {
  Op op = Op::None;
  const char* path_part = "";
  int error = EIO;
  // Matching calls that succeed first. The case about syncing the folder uses 1 to let the sync
  // for the backup pass and fail the one for the main file.
  int skip = 0;
};

struct Case {
  const char* name;
  Files before;
  Action action;
  Fault fault;
  std::optional<std::string> error;      // nothing: the call succeeds
  // Left empty for saves and for loads that fail; the runner then makes no comparison.
  std::optional<AppStorageData> loaded;  // the document a successful load answers
  Files after;
  // Every row expects none, whether it succeeds or fails: a failed save removes its own temporary
  // file.
  std::size_t temporaries_left = 0;
};

// In a row, empty braces mean no fault, no error, no loaded document or no file, depending on the
// position: name, files before, action, fault, error, loaded document, files after, temporaries.
std::vector<Case> cases() {
  // Built by the same factory functions the storage errors come from, so the rows check which
  // error is reported and not how it is worded.
  const std::string io_error =
      StorageError::io(std::error_code(EIO, std::system_category())).what();
  const std::string newer = StorageError::unsupported_schema_version(11).what();
  const std::string bad_progress =
      StorageError::invalid_ear_training_progress("unsupported progress version 2").what();

  // The save rows show the order of the steps. A fault on the backup leaves kA and kB untouched; a
  // fault on writing the main file leaves kA in both, because the backup was already replaced. If
  // the folder sync after the last rename fails, kB is already in place although the call reports
  // an error. A recovery likewise keeps the damaged bytes as the corrupt copy before it writes the
  // main file, so a failed write loses nothing. An existing corrupt copy is overwritten, as "old
  // corrupt" shows.
  return {
      // ---- loading in each state of the store
      {"current main file", {kA, kB, {}}, Action::Load, {}, {}, document(1), {kA, kB, {}}},
      {"older main file is upgraded and saved, backup keeps the old bytes",
       {kOlder, {}, {}},
       Action::Load,
       {},
       {},
       migrated_older(),
       {serialize_storage_data(migrated_older()), kOlder, {}}},
      {"newer main file is refused and never written",
       {kNewer, kA, {}},
       Action::Load,
       {},
       newer,
       {},
       {kNewer, kA, {}}},
      {"damaged main file is restored from the backup",
       {kDamaged, kB, {}},
       Action::Load,
       {},
       {},
       document(2, AppLanguage::Ru),
       {kB, kB, kDamaged}},
      {"blank main file is restored and kept as the corrupt copy",
       {kBlank, kB, "old corrupt"},
       Action::Load,
       {},
       {},
       document(2, AppLanguage::Ru),
       {kB, kB, kBlank}},
      {"missing main file is restored without a corrupt copy",
       {{}, kB, {}},
       Action::Load,
       {},
       {},
       document(2, AppLanguage::Ru),
       {kB, kB, {}}},
      {"main file that is not UTF-8 is restored like any damaged file",
       {kNotUtf8, kB, {}},
       Action::Load,
       {},
       {},
       document(2, AppLanguage::Ru),
       {kB, kB, kNotUtf8}},
      {"damaged main file without a backup fails with its own error",
       {kDamaged, {}, {}},
       Action::Load,
       {},
       json_error_of(kDamaged),
       {},
       {kDamaged, {}, {}}},
      {"damaged main file with a blank backup fails with its own error",
       {kDamaged, kBlank, {}},
       Action::Load,
       {},
       json_error_of(kDamaged),
       {},
       {kDamaged, kBlank, {}}},
      {"damaged main file and damaged backup fail with the backup's error",
       {kDamaged, kDamagedOther, {}},
       Action::Load,
       {},
       json_error_of(kDamagedOther),
       {},
       {kDamaged, kDamagedOther, {}}},
      {"missing main file and damaged backup fail with the backup's error",
       {{}, kDamagedOther, {}},
       Action::Load,
       {},
       json_error_of(kDamagedOther),
       {},
       {{}, kDamagedOther, {}}},
      {"blank main file and damaged backup fail with the backup's error",
       {kBlank, kDamagedOther, {}},
       Action::Load,
       {},
       json_error_of(kDamagedOther),
       {},
       {kBlank, kDamagedOther, {}}},
      {"a newer backup is not put in place of a damaged main file",
       {kDamaged, kNewer, {}},
       Action::Load,
       {},
       newer,
       {},
       {kDamaged, kNewer, {}}},
      {"blank main file and blank backup give a new store, unwritten",
       {kBlank, kBlank, {}},
       Action::Load,
       {},
       {},
       AppStorageData{},
       {kBlank, kBlank, {}}},
      {"a current document that fails validation is not loaded",
       {kBadProgress, {}, {}},
       Action::Load,
       {},
       bad_progress,
       {},
       {kBadProgress, {}, {}}},

      // ---- saving
      {"first save writes the main file only",
       {{}, {}, {}},
       Action::SaveB,
       {},
       {},
       {},
       {kB, {}, {}}},
      {"a save keeps the previous main file as the backup",
       {kA, {}, {}},
       Action::SaveB,
       {},
       {},
       {},
       {kB, kA, {}}},
      {"a damaged main file never replaces the backup",
       {kDamaged, kA, {}},
       Action::SaveB,
       {},
       {},
       {},
       {kB, kA, {}}},
      {"a blank main file never replaces the backup",
       {kBlank, kA, {}},
       Action::SaveB,
       {},
       {},
       {},
       {kB, kA, {}}},
      {"an invalid document is not saved",
       {kA, {}, {}},
       Action::SaveInvalid,
       {},
       bad_progress,
       {},
       {kA, {}, {}}},

      // ---- injected failures while saving
      {"the directory cannot be created",
       {{}, {}, {}},
       Action::SaveB,
       {Op::CreateDirectories, "store"},
       io_error,
       {},
       {{}, {}, {}}},
      {"the backup's temporary file cannot be opened",
       {kA, {}, {}},
       Action::SaveB,
       {Op::Open, kBackupFileName},
       io_error,
       {},
       {kA, {}, {}}},
      {"writing the backup fails",
       {kA, kB, {}},
       Action::SaveB,
       {Op::Write, kBackupFileName},
       io_error,
       {},
       {kA, kB, {}},
       0},
      {"syncing the backup fails",
       {kA, kB, {}},
       Action::SaveB,
       {Op::Sync, kBackupFileName},
       io_error,
       {},
       {kA, kB, {}},
       0},
      {"renaming the backup fails",
       {kA, kB, {}},
       Action::SaveB,
       {Op::Rename, kBackupFileName},
       io_error,
       {},
       {kA, kB, {}},
       0},
      {"writing the main file fails after the backup was written",
       {kA, {}, {}},
       Action::SaveB,
       {Op::Write, kMainFileName},
       io_error,
       {},
       {kA, kA, {}},
       0},
      {"syncing the main file fails",
       {kA, {}, {}},
       Action::SaveB,
       {Op::Sync, kMainFileName},
       io_error,
       {},
       {kA, kA, {}},
       0},
      {"closing the main file fails",
       {kA, {}, {}},
       Action::SaveB,
       {Op::Close, kMainFileName},
       io_error,
       {},
       {kA, kA, {}},
       0},
      {"renaming the main file fails",
       {kA, {}, {}},
       Action::SaveB,
       {Op::Rename, kMainFileName},
       io_error,
       {},
       {kA, kA, {}},
       0},
      {"syncing the folder after the rename fails",
       {kA, {}, {}},
       Action::SaveB,
       {Op::SyncDirectory, "store", EIO, 1},
       io_error,
       {},
       {kB, kA, {}},
       0},

      // ---- injected failures while loading
      {"looking at the main file fails for another reason than absence",
       {kA, kB, {}},
       Action::Load,
       {Op::Status, kMainFileName},
       io_error,
       {},
       {kA, kB, {}}},
      {"reading the main file fails",
       {kA, kB, {}},
       Action::Load,
       {Op::Read, kMainFileName},
       io_error,
       {},
       {kA, kB, {}}},
      {"reading the backup fails during a recovery",
       {kDamaged, kB, {}},
       Action::Load,
       {Op::Read, kBackupFileName},
       io_error,
       {},
       {kDamaged, kB, {}}},
      {"writing the restored main file fails after the corrupt copy was kept",
       {kDamaged, kB, {}},
       Action::Load,
       {Op::Write, kMainFileName},
       io_error,
       {},
       {kDamaged, kB, kDamaged},
       0},
      {"saving an upgraded document fails: the old file stays",
       {kOlder, {}, {}},
       Action::Load,
       {Op::Rename, kMainFileName},
       io_error,
       {},
       {kOlder, kOlder, {}}},
  };
}

// Writes nothing for an empty optional, so the file stays absent instead of becoming an empty one.
void put(const fs::path& path, const std::optional<std::string>& bytes) {
  if (bytes) {
    testing::write_file(path, *bytes);
  }
}

TEST(JsonStorageStateTest, EveryStateAndFailureLeavesTheExpectedFiles) {
  // The range loop keeps the returned vector alive until it ends, so the reference to each row
  // stays valid.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    // A subdirectory that does not exist yet, so the first save has to create it. Its name is the
    // path part that the directory faults match.
    const fs::path dir = temp.path() / "store";
    FaultyFileSystem faulty(c.fault.op, c.fault.path_part, c.fault.error, c.fault.skip);
    const JsonStorage storage(dir, faulty);
    // The starting files are written by the test helper and not through the faulty file system, so
    // they neither trigger the fault nor use up its skip count.
    put(storage.main_path(), c.before.main);
    put(storage.backup_path(), c.before.backup);
    put(storage.corrupt_path(), c.before.corrupt);

    std::optional<std::string> error;
    std::optional<AppStorageData> loaded;
    // Only StorageError is caught. An exception of another type leaves the test body and fails the
    // test.
    try {
      switch (c.action) {
        case Action::Load:
          loaded = storage.load();
          break;
        case Action::SaveB:
          storage.save(document(2, AppLanguage::Ru));
          break;
        case Action::SaveInvalid: {
          // Number 3 occurs in neither kA nor kB, so if this document were written by mistake, the
          // main file would match no expected text.
          AppStorageData invalid = document(3);
          invalid.ear_training_progress.progress_version = 2;
          storage.save(invalid);
          break;
        }
      }
    } catch (const StorageError& e) {
      error = e.what();
    }

    // Comparing the optionals catches both directions: an error where none is expected and a
    // success where one is.
    EXPECT_EQ(error, c.error);
    // Guards the row itself: a fault that matches no call would leave an ordinary load or save
    // under test.
    if (c.fault.op != Op::None) {
      EXPECT_GE(faulty.failures(), 1) << "the fault was never reached";
    }
    if (c.loaded) {
      EXPECT_EQ(loaded, c.loaded);
    }
    // A missing file reads as an empty optional, so absence is compared in the same way as
    // content.
    EXPECT_EQ(testing::read_file(storage.main_path()), c.after.main);
    EXPECT_EQ(testing::read_file(storage.backup_path()), c.after.backup);
    EXPECT_EQ(testing::read_file(storage.corrupt_path()), c.after.corrupt);
    EXPECT_EQ(testing::temporary_files(dir).size(), c.temporaries_left);
  }
}

TEST(JsonStorageStateTest, NothingStoredLoadsANewStoreWithoutTouchingTheDisk) {
  TempDir temp;
  const JsonStorage storage(temp.path() / "store", real_file_system());
  const AppStorageData loaded = storage.load();
  EXPECT_EQ(loaded, AppStorageData{});
  // Spelled out as a number, so raising the current version needs a deliberate change here.
  EXPECT_EQ(loaded.schema_version, 10u);
  EXPECT_FALSE(fs::exists(temp.path() / "store"));

  // The first save creates the folder and the main file, the second also the backup.
  storage.save(document(1));
  EXPECT_EQ(testing::read_file(storage.main_path()), kA);
  EXPECT_FALSE(fs::exists(storage.backup_path()));
  storage.save(document(2, AppLanguage::Ru));
  EXPECT_EQ(testing::read_file(storage.main_path()), kB);
  EXPECT_EQ(testing::read_file(storage.backup_path()), kA);
}

TEST(JsonStorageStateTest, MainFileThatIsADirectoryIsAnIoErrorWithoutRecovery) {
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // The path exists, but reading it as a file fails with EISDIR, which is 21 on Linux.
  fs::create_directories(storage.main_path());
  // A good backup is at hand, so a recovery would succeed. That the load still fails shows that an
  // I/O error is not taken for damage.
  testing::write_file(storage.backup_path(), kB);
  try {
    storage.load();
    FAIL() << "loaded";
  } catch (const StorageError& error) {
    EXPECT_EQ(error.kind(), StorageError::Kind::Io);
    EXPECT_EQ(std::string(error.what()), "Storage I/O error: Is a directory (os error 21)");
  }
  EXPECT_TRUE(fs::is_directory(storage.main_path()));
  // Without a recovery there is no corrupt copy either.
  EXPECT_FALSE(fs::exists(storage.corrupt_path()));
}

TEST(JsonStorageStateTest, RestoredMainFileIsWrittenFromTheRecordNotCopied) {
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // The document has the current version, so no upgrade is involved. It has one unknown key inside
  // the settings and one at the top level, which the record has no place for.
  const std::string backup =
      R"({"schemaVersion": 10, "settings": {"language": "en", "future": 1}, "recentFiles": [],
          "currentSession": {}, "unknownTopLevel": [1, 2]})";
  // An opening brace alone does not parse, which is enough to start the recovery.
  testing::write_file(storage.main_path(), "{");
  testing::write_file(storage.backup_path(), backup);

  const AppStorageData loaded = storage.load();
  AppStorageData expected;
  expected.settings.language = AppLanguage::En;
  EXPECT_EQ(loaded, expected);
  // Unknown keys are gone and defaulted members appear.
  EXPECT_EQ(testing::read_file(storage.main_path()), serialize_storage_data(expected));
  // The recovery only reads the backup, so the unknown keys are still there.
  EXPECT_EQ(testing::read_file(storage.backup_path()), backup);
  EXPECT_EQ(testing::read_file(storage.corrupt_path()), "{");
}

TEST(JsonStorageStateTest, TemporaryFileNameFollowsTheTarget) {
  // The name is a dot, the target's name, the process id, a number and .tmp, in the target's own
  // folder. The long number does not fit 32 bits.
  EXPECT_EQ(temporary_path_for("/a/b/quenbar.storage.json", 4321, 1234567890123456789ULL),
            fs::path("/a/b/.quenbar.storage.json.4321.1234567890123456789.tmp"));
  // A path that ends in a slash has no file name, so a fixed base name takes its place.
  EXPECT_EQ(temporary_path_for("/a/b/", 12, 7), fs::path("/a/b/.quenbar.storage.12.7.tmp"));
}

// JSON has no infinity or NaN. They are written as null, which the reader refuses where it expects
// a number, so the save has to notice this before it replaces any file.
TEST(JsonStorageStateTest, ADocumentThatWouldNotReadBackIsNeverWritten) {
  for (const float volume :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(volume);
    TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    // Gives the store a good main file, whose bytes must survive the refused save.
    storage.save(document(1));
    AppStorageData unreadable = document(2);
    unreadable.settings.reference_player.track_a_volume = volume;
    EXPECT_EQ(testing::error_of([&] { storage.save(unreadable); }),
              "Storage JSON error: the document to save would not read back: invalid type: "
              "null, expected f32");
    EXPECT_EQ(testing::read_file(storage.main_path()), kA);
    // This would have been the second save, the one that normally creates the backup. Its absence
    // shows that the refusal comes before the backup is put in place.
    EXPECT_FALSE(fs::exists(storage.backup_path()));
    // The backup written meanwhile is dropped, not left behind.
    EXPECT_TRUE(testing::temporary_files(temp.path()).empty());
    EXPECT_EQ(storage.load(), document(1));
  }
}

TEST(JsonStorageStateTest, ASaveThatRunsOutOfSpaceRemovesItsTemporaryFile) {
  // A full disk may be reported by the write, by the sync or only by the close, so each of them
  // has to lead to the cleanup.
  for (const Op op : {Op::Write, Op::Sync, Op::Close}) {
    TempDir temp;
    const fs::path dir = temp.path() / "store";
    const JsonStorage storage(dir, real_file_system());
    // Saved through the real file system, so that kA is in place before the failures begin.
    storage.save(document(1));
    FaultyFileSystem full(op, kMainFileName, ENOSPC);
    const JsonStorage failing(dir, full);
    // Every retry fails the same way and none of them leaves a file holding the space.
    for (int attempt = 0; attempt < 3; ++attempt) {
      // ENOSPC is 28 on Linux. The fault stays active, so each of the three attempts meets it.
      EXPECT_EQ(testing::error_of([&] { failing.save(document(2, AppLanguage::Ru)); }),
                "Storage I/O error: No space left on device (os error 28)");
    }
    EXPECT_TRUE(testing::temporary_files(dir).empty());
    EXPECT_EQ(testing::read_file(storage.main_path()), kA);
  }
}

TEST(JsonStorageStateTest, ASuccessfulSaveRemovesTheTemporariesOfFailedAndKilledSaves) {
  TempDir temp;
  const fs::path dir = temp.path() / "store";
  // A save of this process that ended before it could clean up.
  testing::write_file(temporary_path_for(dir / kMainFileName, ::getpid(), 4), "partial");

  // A process that was killed while saving.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  // The child leaves through _exit so that it does not return into the test and remove the
  // parent's temporary directory, and flushes no output buffers copied by the fork.
  if (gone == 0) {
    ::_exit(0);
  }
  // Waiting also reaps the child. Until then its process id would still exist as a zombie and
  // could pass for a running process.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string killed_backup = temporary_path_for(kBackupFileName, gone, 5).string();
  testing::write_file(dir / killed_backup, "partial");
  // Kept: a running process's file (process 1 always runs), a name from before the writer
  // was part of it, and other files.
  const std::vector<std::string> kept = {
      temporary_path_for(kMainFileName, 1, 6).string(),
      ".quenbar.storage.json.1234567890.tmp",
      ".other.json." + std::to_string(gone) + ".7.tmp",
      "quenbar.storage.json." + std::to_string(gone) + ".8.tmp",
  };
  // The other kept names differ in one respect each: no process id, another target file, or no
  // leading dot. The last two carry the dead process's id, which alone must not be enough to
  // remove a file.
  for (const std::string& name : kept) {
    testing::write_file(dir / name, "x");
  }

  const JsonStorage storage(dir, real_file_system());
  // The cleanup comes with a save that succeeds. It also takes the leftover with this process's
  // own id, although this process is running, unlike the one of process 1.
  storage.save(document(2, AppLanguage::Ru));
  EXPECT_EQ(testing::read_file(storage.main_path()), kB);
  for (const std::string& name : kept) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
  // What is left of the temporaries are the three kept ones.
  EXPECT_EQ(testing::temporary_files(dir).size(), 3u);
  // The backup's leftover goes too, although this first save writes no backup.
  EXPECT_FALSE(fs::exists(dir / killed_backup));
}

}  // namespace
}  // namespace quenbar::storage
