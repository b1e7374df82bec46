// A long-lived handle that has saved meets a main file that someone else changed in a way its
// identity may not show (times set back, an inode number used again, a file system whose times
// are too coarse to tell). The next change or load must work from what the file holds, or from
// the backup when the file is damaged; never from what this process remembers of it. The
// backup never becomes a damaged file, so main and backup never both fail to read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/error.hpp"
#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;

// The real file system, optionally with no times at all in what it reports (so only the device,
// the inode and the size tell files apart, as on a file system whose times are coarser than the
// changes), and optionally with someone else's change made just before a link is taken.
class OutsideWorld : public FileSystem {
 public:
  bool hide_times = false;
  std::function<void()> before_link;

  std::error_code status(const fs::path& path, Status& out) override {
    return blur(FileSystem::status(path, out), out);
  }
  std::error_code file_status(int fd, Status& out) override {
    return blur(FileSystem::file_status(fd, out), out);
  }
  std::error_code link(const fs::path& existing, const fs::path& name) override {
    if (before_link) {
      std::exchange(before_link, nullptr)();
    }
    return FileSystem::link(existing, name);
  }

 private:
  std::error_code blur(std::error_code error, Status& out) const {
    if (hide_times) {
      out.identity.modified_ns = 0;
      out.identity.changed_ns = 0;
    }
    return error;
  }
};

// Runs `change` and sets the file's access and modification times back to what they were, as
// `cp -p` or `touch -r` would.
void keeping_times(const fs::path& path, const std::function<void()>& change) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  change();
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes over part of the file in place, as a failing disk or a careless tool would.
void overwrite_in_place(const fs::path& path, off_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::close(fd), 0);
}

std::optional<AppStorageData> parsed(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  try {
    return parse_storage_data(*text);
  } catch (const json::Error&) {
    return std::nullopt;
  }
}

// What a process that never saw the store loads from it: the main file, or the backup when
// the main file does not read.
AppStorageData what_a_new_process_loads(const JsonStorage& storage) {
  if (auto main = parsed(testing::read_file(storage.main_path()))) {
    return *main;
  }
  auto backup = parsed(testing::read_file(storage.backup_path()));
  EXPECT_TRUE(backup.has_value()) << "neither main nor backup reads";
  return backup.value_or(AppStorageData{});
}

AppSettings settings_with_onboarding(std::uint32_t version) {
  AppSettings settings;
  settings.onboarding_version = version;
  return settings;
}

// The store as the long-lived handle left it, and an older copy of its main file.
struct Scene {
  const JsonStorage& storage;
  std::string older;  // the main file with onboarding 1; the current one has 2
  struct stat older_status {};
};

// The main file's text with another onboarding version, as many bytes long.
std::string with_other_onboarding(const std::string& text, std::uint32_t version) {
  const std::string current = "\"onboardingVersion\": 2";
  const std::size_t at = text.find(current);
  EXPECT_NE(at, std::string::npos);
  std::string other = text;
  other.replace(at, current.size(), "\"onboardingVersion\": " + std::to_string(version));
  return other;
}

struct OutsideCase {
  const char* name;
  // Done to the store before the handle's next call, or, when `during_save`, by someone else
  // just as that call's save is about to link the backup.
  void (*change)(const Scene&);
  bool during_save = false;
};

const OutsideCase kOutsideCases[] = {
    {"damaged in place, size and times kept",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       keeping_times(main, [&] {
         overwrite_in_place(main, static_cast<off_t>(fs::file_size(main) / 2),
                            std::string(8, '\x01'));
       });
     }},
    {"a 4 KiB block zeroed in place, size and times kept",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       ASSERT_GT(fs::file_size(main), 8192u);
       keeping_times(main, [&] { overwrite_in_place(main, 4096, std::string(4096, '\0')); });
     }},
    {"another onboarding written in place with as many bytes, modification time set back",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       const std::string other = with_other_onboarding(*testing::read_file(main), 3);
       keeping_times(main, [&] { overwrite_in_place(main, 0, other); });
     }},
    {"removed and written again with as many bytes, modification time set back",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       const std::string other = with_other_onboarding(*testing::read_file(main), 3);
       keeping_times(main, [&] {
         fs::remove(main);
         testing::write_file(main, other);
       });
     }},
    {"an older copy put back as cp -p does",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       overwrite_in_place(main, 0, scene.older);
       const struct timespec times[2] = {scene.older_status.st_atim, scene.older_status.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, main.c_str(), times, 0), 0);
     }},
    {"another process's handle saves twice, modification time set back",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       keeping_times(main, [&] {
         const pid_t child = ::fork();
         ASSERT_GE(child, 0);
         if (child == 0) {
           int code = 0;
           try {
             const JsonStorage other(scene.storage.directory(), real_file_system());
             other.save_settings(settings_with_onboarding(3));
             other.save_settings(settings_with_onboarding(4));
           } catch (...) {
             code = 1;
           }
           ::_exit(code);
         }
         int status = 0;
         ASSERT_EQ(::waitpid(child, &status, 0), child);
         ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
       });
     }},
    {"damaged in place, size and times kept, while the save is under way",
     [](const Scene& scene) {
       const fs::path main = scene.storage.main_path();
       keeping_times(main, [&] {
         overwrite_in_place(main, static_cast<off_t>(fs::file_size(main) / 2),
                            std::string(8, '\x01'));
       });
     },
     true},
};

enum class NextCall { AddEntry, SaveSettings, LoadHistory };

void check_next_call(const OutsideCase& outside, NextCall call, bool hide_times) {
  testing::TempDir temp;
  OutsideWorld world;
  world.hide_times = hide_times;
  const JsonStorage storage(temp.path(), world);
  storage.add_analysis_history_entry(testing::new_entry("/music/One.wav"), 1);
  storage.add_analysis_history_entry(testing::new_entry("/music/Two.wav"), 2);
  storage.save_settings(settings_with_onboarding(1));
  Scene scene{storage, *testing::read_file(storage.main_path())};
  ASSERT_EQ(::stat(storage.main_path().c_str(), &scene.older_status), 0);
  storage.save_settings(settings_with_onboarding(2));
  ASSERT_EQ(storage.load().settings.onboarding_version, 2u);  // the handle keeps it

  AppStorageData held = what_a_new_process_loads(storage);
  if (outside.during_save) {
    world.before_link = [&] { outside.change(scene); };
  } else {
    outside.change(scene);
    held = what_a_new_process_loads(storage);
  }

  AppStorageData expected = held;
  switch (call) {
    case NextCall::AddEntry: {
      const auto answer =
          storage.add_analysis_history_entry(testing::new_entry("/music/New.wav"), 3);
      ASSERT_FALSE(answer.empty());
      EXPECT_EQ(answer.front().path, "/music/New.wav");
      expected.analysis_history.insert(expected.analysis_history.begin(), answer.front());
      EXPECT_EQ(answer, expected.analysis_history);
      break;
    }
    case NextCall::SaveSettings:
      storage.save_settings(settings_with_onboarding(7));
      expected.settings.onboarding_version = 7;
      break;
    case NextCall::LoadHistory:
      EXPECT_EQ(storage.load_analysis_history(), held.analysis_history);
      break;
  }

  // Nothing the files held is lost, the main file reads, and the backup is a document.
  const auto main = parsed(testing::read_file(storage.main_path()));
  ASSERT_TRUE(main.has_value()) << "the main file does not read";
  if (call != NextCall::LoadHistory) {
    EXPECT_EQ(*main, expected);
  }
  EXPECT_TRUE(parsed(testing::read_file(storage.backup_path())).has_value())
      << "the backup does not read";
  // And the handle goes on from what is stored.
  EXPECT_EQ(storage.load(), *main);
}

TEST(OutsideChangeTest, TheNextCallWorksFromWhatTheFilesHold) {
  const struct {
    const char* name;
    NextCall call;
  } calls[] = {{"history entry added", NextCall::AddEntry},
               {"settings saved", NextCall::SaveSettings},
               {"history loaded", NextCall::LoadHistory}};
  for (const bool hide_times : {false, true}) {
    for (const OutsideCase& outside : kOutsideCases) {
      for (const auto& call : calls) {
        SCOPED_TRACE(std::string(outside.name) + "; " + call.name +
                     (hide_times ? "; no file times" : ""));
        check_next_call(outside, call.call, hide_times);
      }
    }
  }
}

}  // namespace
}  // namespace quenbar::storage
