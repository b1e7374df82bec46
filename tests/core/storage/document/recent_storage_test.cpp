// Recent files, the current session and the settings as the storage methods change them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;

// Drops the times, for checks that concern only which paths are listed and in what order.
std::vector<std::string> paths(const std::vector<RecentFile>& files) {
  std::vector<std::string> out;
  for (const RecentFile& file : files) {
    out.push_back(file.path);
  }
  return out;
}

using testing::error_of;

TEST(RecentStorageTest, AddingKeepsOneEntryPerPathNewestFirstAndAtMostTwenty) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  storage.add_recent_file("/a.wav", 1);
  // Blanks and the newline around the path are trimmed before it is stored, as the next check
  // shows.
  storage.add_recent_file("  /b.wav\n", 2);
  // Adding a known path again moves it to the front with the new time instead of listing it twice.
  // Paths are compared by case, so /A.wav below is a separate entry.
  EXPECT_EQ(storage.add_recent_file("/a.wav", 3),
            (std::vector<RecentFile>{{"/a.wav", 3}, {"/b.wav", 2}}));
  EXPECT_EQ(paths(storage.add_recent_file("/A.wav", 4)),
            (std::vector<std::string>{"/A.wav", "/a.wav", "/b.wav"}));
  // The file is not looked at.
  EXPECT_EQ(storage.add_recent_file("/does/not/exist", 5).front().path, "/does/not/exist");

  // Four entries are already listed, so twenty more make 24 and the four oldest fall off. The
  // times run from 10 to 29, which puts /many/19 first and /many/0 last.
  for (int i = 0; i < 20; ++i) {
    storage.add_recent_file("/many/" + std::to_string(i), 10 + i);
  }
  const auto files = storage.load_recent_files();
  ASSERT_EQ(files.size(), 20u);
  EXPECT_EQ(files.front(), (RecentFile{"/many/19", 29}));
  EXPECT_EQ(files.back().path, "/many/0");

  EXPECT_EQ(storage.clear_recent_files(), std::vector<RecentFile>{});
  EXPECT_EQ(storage.load_recent_files(), std::vector<RecentFile>{});
}

TEST(RecentStorageTest, BlankPathsTouchNothing) {
  testing::TempDir temp;
  // The store is a subfolder that does not exist yet, so its absence at the end shows that the
  // path is refused before anything is created.
  const JsonStorage storage(temp.path() / "store", real_file_system());
  EXPECT_EQ(error_of([&] { storage.add_recent_file(" \t", 1); }), "Path is empty.");
  EXPECT_EQ(error_of([&] { storage.open_recent_file(""); }), "Path is empty.");
  EXPECT_FALSE(fs::exists(temp.path() / "store"));
}

TEST(RecentStorageTest, OpeningNeedsAnExistingRegularFileAndLeavesTheListAlone) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path() / "store", real_file_system());
  const fs::path track = temp.path() / "track one.wav";
  testing::write_file(track, "RIFF");
  // A link to a regular file can be opened, and the session keeps the link's own path, not its
  // target's. The second link points at nothing and must be refused.
  fs::create_symlink(track, temp.path() / "link.wav");
  fs::create_symlink(temp.path() / "gone.wav", temp.path() / "broken.wav");
  storage.add_recent_file("/elsewhere.wav", 1);

  // Only the outer spaces are trimmed; the one inside the file name has to survive.
  std::string padded = " ";
  padded.append(track.string()).append(" ");
  EXPECT_EQ(storage.open_recent_file(padded).active_path, track.string());
  EXPECT_EQ(storage.load_current_session().active_path, track.string());
  EXPECT_EQ(paths(storage.load_recent_files()), std::vector<std::string>{"/elsewhere.wav"});
  const fs::path link = temp.path() / "link.wav";
  EXPECT_EQ(storage.open_recent_file(link.string()).active_path, link.string());

  const auto main_before = testing::read_file(storage.main_path());
  // Three ways to be unusable: nothing at the path, a folder, and a link without a target. None
  // may alter the main file, so the session still names the link opened before.
  for (const fs::path& unusable :
       {temp.path() / "missing.wav", temp.path(), temp.path() / "broken.wav"}) {
    EXPECT_EQ(error_of([&] { storage.open_recent_file(unusable.string()); }),
              "Recent file is unavailable or was moved: " + unusable.string());
  }
  EXPECT_EQ(testing::read_file(storage.main_path()), main_before);
  EXPECT_EQ(storage.load_current_session().active_path, link.string());

  EXPECT_EQ(storage.clear_current_session(), CurrentSession{});
  EXPECT_EQ(storage.load_current_session(), CurrentSession{});
}

TEST(RecentStorageTest, SavingSettingsReplacesThemWhole) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // Something outside the settings, to show that replacing them leaves the rest of the document as
  // it was.
  storage.add_recent_file("/a.wav", 1);
  AppSettings settings;
  settings.active_section = AppSectionId::Diagnostics;
  // 2.5 has an exact binary form, so the comparison after the round trip through text can be
  // exact.
  settings.reference_player.track_a_volume = 2.5f;
  EXPECT_EQ(storage.save_settings(settings), settings);
  const AppStorageData data = storage.load();
  EXPECT_EQ(data.settings, settings);
  EXPECT_EQ(paths(data.recent_files), std::vector<std::string>{"/a.wav"});
}

// Reading a store that does not exist yet succeeds and does not create its folder.
TEST(RecentStorageTest, ReadingMethodsDoNotWrite) {
  testing::TempDir temp;
  const JsonStorage storage(temp.path() / "store", real_file_system());
  storage.load_recent_files();
  storage.load_current_session();
  storage.load();
  EXPECT_FALSE(fs::exists(temp.path() / "store"));
}

}  // namespace
}  // namespace quenbar::storage
