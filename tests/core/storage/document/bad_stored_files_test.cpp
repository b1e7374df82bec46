// Damaged and unusual storage files: the exact text every command gets, and nothing written
// over data that could still be recovered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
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

// Puts damaged, too new, odd or very large files in the place of a JsonStorage's stored files,
// calls it, and then compares both the answer and the bytes left on disk. The outcome turns on the
// backup: with a good one, the damaged main file is copied to the corrupt path and the backup's
// text takes its place; without one, the command fails and the main file stays as it was.
// bad_files() feeds both of those tests. The later tests cover empty files, newer schemas, files
// that are not regular and sizes around 50 MB.
const std::string kGood =
    R"({"schemaVersion": 10, "settings": {}, "recentFiles": [], "currentSession": {}})";

// Differs from a new store in two members, so a load that fell back to defaults cannot pass for a
// restored backup.
AppStorageData backup_document() {
  AppStorageData data;
  data.settings.onboarding_version = 5;
  data.recent_files.push_back({"/from/backup.wav", 42});
  return data;
}

struct BadFile {
  const char* name;
  std::string bytes;
  std::string error;  // what every command answers while there is no usable backup
};

// Syntax errors carry a line and column, while errors about members do not. The truncated case
// keeps 40 bytes, which end just after the opening quote and the "r" of "recentFiles", hence
// column 40 and the last read '"r'. The 100000 open brackets must end in the depth error rather
// than in unbounded recursion.
std::vector<BadFile> bad_files() {
  return {
      {"truncated", kGood.substr(0, 40),
       "Storage JSON error: syntax error while parsing object key - invalid string: missing "
       "closing quote; last read: '\"r'; expected string literal at line 1 column 40"},
      {"byte-order mark", "\xEF\xBB\xBF" + kGood,
       "Storage JSON error: byte-order mark is not allowed at line 1 column 1"},
      {"duplicate key",
       R"({"schemaVersion": 10, "settings": {}, "settings": {}, "recentFiles": [], "currentSession": {}})",
       "Storage JSON error: duplicate field `settings`"},
      {"wrong type of a member",
       R"({"schemaVersion": "10", "settings": {}, "recentFiles": [], "currentSession": {}})",
       "Storage JSON error: invalid type: string \"10\", expected u32"},
      {"null list", R"({"settings": {}, "recentFiles": null, "currentSession": {}})",
       "Storage JSON error: invalid type: null, expected a sequence"},
      {"missing required member",
       R"({"schemaVersion": 10, "recentFiles": [], "currentSession": {}})",
       "Storage JSON error: missing field `settings`"},
      {"trailing comma", R"({"settings": {}, "recentFiles": [], "currentSession": {},})",
       "Storage JSON error: syntax error while parsing object key - unexpected '}'; expected "
       "string literal at line 1 column 58"},
      {"not UTF-8", "{\"settings\": {}, \"recentFiles\": [\"\xC3\"]}",
       "Storage JSON error: syntax error while parsing value - invalid string: ill-formed UTF-8 "
       "byte; last read: '\"\xC3\"' at line 1 column 36"},
      {"deeply nested", std::string(100000, '['), "Storage JSON error: recursion limit exceeded"},
  };
}

TEST(BadStoredFilesTest, WithoutABackupEveryCommandFailsAndNothingIsWritten) {
  for (const BadFile& bad : bad_files()) {
    SCOPED_TRACE(bad.name);
    testing::TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    write_file(storage.main_path(), bad.bytes);

    // The second attempt shows that the first failure left nothing behind, in memory or on disk,
    // that would let a later save go through.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        // Saving settings replaces one part of the stored document, so the rest has to be read
        // first; that read is where the error comes from.
        storage.save_settings(AppSettings{});
        ADD_FAILURE() << "saved over a damaged file";
      } catch (const StorageError& error) {
        EXPECT_EQ(std::string(error.what()), bad.error);
      }
    }
    EXPECT_EQ(read_file(storage.main_path()), bad.bytes);
    // The corrupt copy belongs to restoring a backup. With none to restore, the main file itself
    // remains the only copy of the data.
    EXPECT_FALSE(fs::exists(storage.backup_path()));
    EXPECT_FALSE(fs::exists(storage.corrupt_path()));
  }
}

TEST(BadStoredFilesTest, WithAGoodBackupTheDamagedFileIsKeptAndTheBackupRestored) {
  std::vector<BadFile> files = bad_files();
  // Empty and blank files count as damaged once a backup exists. Their error text is left empty
  // because this test does not compare it.
  files.push_back({"empty", "", ""});
  files.push_back({"only white space", " \n\t\r\n", ""});
  for (const BadFile& bad : files) {
    SCOPED_TRACE(bad.name);
    testing::TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    const std::string backup = serialize_storage_data(backup_document());
    write_file(storage.main_path(), bad.bytes);
    write_file(storage.backup_path(), backup);

    // A plain read is enough to trigger the restore: it answers from the backup and also rewrites
    // the main file.
    EXPECT_EQ(storage.load_recent_files(), backup_document().recent_files);
    EXPECT_EQ(read_file(storage.corrupt_path()), bad.bytes);
    EXPECT_EQ(read_file(storage.main_path()), backup);
    // The backup is copied, not moved, so it is still there if the restored main file is damaged
    // later.
    EXPECT_EQ(read_file(storage.backup_path()), backup);
  }
}

TEST(BadStoredFilesTest, EmptyFileWithoutBackupIsANewStoreAndIsNotWritten) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  write_file(storage.main_path(), "");
  // With no backup to prefer, zero bytes mean a new store. Loading answers the defaults without
  // writing them, so the file stays empty until something is saved.
  EXPECT_EQ(storage.load(), AppStorageData{});
  EXPECT_EQ(read_file(storage.main_path()), "");
  EXPECT_FALSE(fs::exists(storage.corrupt_path()));
}

TEST(BadStoredFilesTest, NewerSchemaIsNeverChangedEvenWithABackup) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // Unreadable on several counts: "xx" is no known language, and the recent files and current
  // session are absent.
  const std::string newer =
      R"({"schemaVersion": 12, "settings": {"language": "xx"}, "futureOnly": true})";
  const std::string backup = serialize_storage_data(backup_document());
  write_file(storage.main_path(), newer);
  write_file(storage.backup_path(), backup);
  // A newer document that this version cannot even read is damaged to it: the backup is used.
  EXPECT_EQ(storage.load(), backup_document());
  EXPECT_EQ(read_file(storage.corrupt_path()), newer);

  // This one parses, so the version check decides: 11 is above the supported 10. The good backup
  // must not replace it, since the newer file is intact and a restore would lose its data.
  const std::string readable_newer =
      R"({"schemaVersion": 11, "settings": {}, "recentFiles": [], "currentSession": {}})";
  write_file(storage.main_path(), readable_newer);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      storage.clear_recent_files();
      ADD_FAILURE() << "changed a newer document";
    } catch (const StorageError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Storage schema version 11 is newer than supported version 10.");
    }
  }
  EXPECT_EQ(read_file(storage.main_path()), readable_newer);
  EXPECT_EQ(read_file(storage.backup_path()), backup);
}

// The error of `call`, which must end although a pipe is in a stored file's place: when it
// is still waiting after a while, the pipe is given a writer so that it ends, and the test fails.
std::string error_without_waiting(const std::function<void()>& call, const fs::path& pipe) {
  // The call runs on its own thread so that the wait for it can be timed. It is captured by
  // reference, which holds because get() below waits for the thread to finish before this function
  // returns.
  auto running = std::async(std::launch::async, [&call] { return testing::error_of(call); });
  if (running.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    // Opening the pipe for writing releases a reader blocked in open, and closing it again gives
    // that reader end of file. O_NONBLOCK keeps this thread from blocking when nobody is reading.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ::close(writer);
    ADD_FAILURE() << "waited on the pipe";
  }
  // Also reached after a timeout, so the caller still gets the error text and no thread is left
  // running into the next case.
  return running.get();
}

TEST(BadStoredFilesTest, AStoredFileThatIsNotARegularFileIsRefusedWithoutWaitingOrReading) {
  const std::string not_regular = "Storage I/O error: the stored file is not a regular file";
  struct Case {
    const char* name;
    bool backup;       // the odd file is the backup, the main file being damaged
    const char* kind;  // "pipe", "zero" (a link to /dev/zero) or "huge" (a sparse file)
    std::string error;
  };
  const std::vector<Case> cases = {
      {"main file is a pipe", false, "pipe", not_regular},
      {"main file links to /dev/zero", false, "zero", not_regular},
      {"main file is over 512 MB", false, "huge",
       "Storage I/O error: the stored file is larger than 512 MB"},
      {"backup is a pipe", true, "pipe", not_regular},
      {"backup links to /dev/zero", true, "zero", not_regular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    const fs::path odd = c.backup ? storage.backup_path() : storage.main_path();
    if (c.backup) {
      // An unfinished object makes the main file damaged, which sends the storage on to the
      // backup. The expected error is then the backup's, not the JSON error of the main file.
      write_file(storage.main_path(), "{");
    }
    const std::string kind = c.kind;
    if (kind == "pipe") {
      ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
    } else if (kind == "zero") {
      fs::create_symlink("/dev/zero", odd);
    } else {
      write_file(odd, kGood);
      // Growing the file sets its size to one byte past the limit without writing that much data.
      fs::resize_file(odd, kStoredFileSizeLimit + 1);
    }

    // Reading and saving must be refused with the same text, since a save reads the stored
    // document first.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { storage.load(); }, [&] { storage.save_settings(AppSettings{}); }}) {
      EXPECT_EQ(error_without_waiting(call, odd), c.error);
    }
    // symlink_status does not follow links, so this sees the link itself and would notice if it
    // had been replaced by a regular file.
    EXPECT_EQ(fs::symlink_status(odd).type(), kind == "pipe"   ? fs::file_type::fifo
                                              : kind == "zero" ? fs::file_type::symlink
                                                               : fs::file_type::regular);
    // Even with a damaged main file no corrupt copy is made, because the backup could not be used.
    EXPECT_FALSE(fs::exists(storage.corrupt_path()));
    if (c.backup) {
      EXPECT_EQ(read_file(storage.main_path()), "{");
    }
  }
}

// About 50 MB of stored projects.
std::string large_document(std::size_t entries) {
  std::string text = R"({"schemaVersion": 10, "settings": {}, "recentFiles": [], )"
                     R"("currentSession": {}, "trackProjects": [)";
  // The padding alone carries the size: 12500 projects of 4000 bytes are 50,000,000 bytes, before
  // ids and member names are added.
  const std::string padding(4000, 'x');
  for (std::size_t i = 0; i < entries; ++i) {
    text += (i == 0 ? "" : ",");
    text += R"({"id": "project-)" + std::to_string(i) +
            R"(", "name": "n", "createdAtMs": 1, "updatedAtMs": 1, "versions": [], )"
            R"("releaseReadiness": {"manualItems": []}, "notes": ")" +
            padding + R"("})";
  }
  return text + "]}";
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(BadStoredFilesTest, FiftyMegabyteFilesAreHandledWhole) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  const std::string large = large_document(12500);
  ASSERT_GT(large.size(), 50u * 1000 * 1000);

  // A valid large document is changed, and its exact bytes become the backup.
  write_file(storage.main_path(), large);
  AppSettings settings;
  settings.onboarding_version = 9;
  storage.save_settings(settings);
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 50 MB.
  EXPECT_TRUE(read_file(storage.backup_path()) == large);
  const std::string saved = read_file(storage.main_path()).value_or("");
  // Finding as many ids as were generated shows that changing the settings dropped or repeated no
  // project. The search text has the space after the colon that the pretty form writes.
  EXPECT_EQ(count(saved, R"("id": "project-)"), 12500u);
  EXPECT_EQ(count(saved, R"("onboardingVersion": 9)"), 1u);

  // A large damaged file is kept whole as the corrupt copy when the backup is restored.
  std::string damaged = large;
  // Index 40 is the first "e" of "recentFiles", so the key becomes "r#centFiles". The text is
  // still well-formed JSON, but a required member is now missing, and that alone makes it damaged.
  damaged[40] = '#';
  const std::string backup = serialize_storage_data(backup_document());
  write_file(storage.main_path(), damaged);
  write_file(storage.backup_path(), backup);
  EXPECT_EQ(storage.load(), backup_document());
  EXPECT_TRUE(read_file(storage.corrupt_path()) == damaged);
  EXPECT_EQ(read_file(storage.main_path()), backup);
}

}  // namespace
}  // namespace quenbar::storage
