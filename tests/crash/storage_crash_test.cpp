// Kills a process in the middle of its saves, at random moments, and checks that the next load
// finds either the document before the interrupted save or the one it was writing: never an
// error, never a mixture, never a loss.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "core/json/value.hpp"
#include "core/storage/document/document_cache.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;

// The sanitizer builds, where each save is several times slower, ask for fewer kills.
int kill_count() {
  const char* text = std::getenv("QUENBAR_CRASH_KILLS");
  return text != nullptr ? std::max(1, std::atoi(text)) : 250;
}

// Generation g of the document, about 100 KB.
AppStorageData generation(std::uint32_t g) {
  AppStorageData data;
  data.settings.onboarding_version = g;
  data.settings.language = g % 2 == 0 ? AppLanguage::Ru : AppLanguage::En;
  for (std::uint32_t i = 0; i < kRecentFileLimit; ++i) {
    data.recent_files.push_back({"/music/" + std::to_string(g) + "/" + std::to_string(i) + ".wav",
                                 std::uint64_t{g} * 1000 + i});
  }
  data.current_session.active_path = "/music/" + std::to_string(g) + "/0.wav";
  for (std::uint32_t i = 0; i < 100; ++i) {
    AnalysisHistoryEntry entry;
    entry.id = "analysis-" + std::to_string(g) + "-" + std::to_string(i);
    entry.created_at_ms = g;
    entry.path = std::string(800, static_cast<char>('a' + (g + i) % 26));
    data.analysis_history.push_back(entry);
  }
  return data;
}

struct Progress {
  std::atomic<std::uint32_t> started;    // the generation the child began to save
  std::atomic<std::uint32_t> completed;  // the last generation whose save returned
};

[[noreturn]] void save_forever(const fs::path& dir, Progress& progress) {
  try {
    const JsonStorage storage(dir, real_file_system());
    for (;;) {
      const std::uint32_t next = storage.load().settings.onboarding_version + 1;
      const AppStorageData data = generation(next);
      progress.started.store(next);
      storage.save(data);
      progress.completed.store(next);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "child failed: %s\n", error.what());
  }
  _exit(2);
}

TEST(StorageCrashTest, KilledSavesLeaveTheOldOrTheNewDocument) {
  testing::TempDir temp;
  const fs::path dir = temp.path() / "store";
  const JsonStorage storage(dir, real_file_system());
  storage.save(generation(0));

  void* shared =
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) Progress{};

  const auto seed =
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  // One load-and-save cycle as the child runs it, timed here so that the kills spread over the
  // first few saves of the child whatever the speed of the build and the machine. The child starts
  // from a file another process wrote, so it parses the file and copies it to the backup: the
  // document this process keeps of its own last save is dropped before each timed cycle.
  const auto cycle_start = std::chrono::steady_clock::now();
  for (std::uint32_t g = 1; g <= 3; ++g) {
    document_cache::forget(storage.main_path());
    storage.load();
    storage.save(generation(g));
  }
  const auto cycle = (std::chrono::steady_clock::now() - cycle_start) / 3;
  std::uniform_int_distribution<std::int64_t> delay_ns(
      0, 4 * std::chrono::duration_cast<std::chrono::nanoseconds>(cycle).count());

  const int kills = kill_count();
  int newer = 0;
  int during_save = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const std::uint32_t before = storage.load().settings.onboarding_version;
    progress->started.store(before);
    progress->completed.store(before);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      save_forever(dir, *progress);
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(delay_ns(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself at kill " << kill;

    const std::uint32_t started = progress->started.load();
    const std::uint32_t completed = progress->completed.load();
    AppStorageData loaded;
    try {
      loaded = storage.load();
    } catch (const StorageError& error) {
      FAIL() << "load after kill " << kill << " failed: " << error.what();
    }
    const std::uint32_t found = loaded.settings.onboarding_version;
    ASSERT_TRUE(found == completed || found == started)
        << "kill " << kill << ": found generation " << found << ", the child had completed "
        << completed << " and started " << started;
    ASSERT_EQ(loaded, generation(found)) << "generation " << found << " is not whole";
    ASSERT_FALSE(fs::exists(storage.corrupt_path())) << "a recovery was needed";
    newer += found > before ? 1 : 0;
    during_save += started != completed ? 1 : 0;
  }
  // The kills must have hit saves under way, not only the start of the process.
  EXPECT_GE(during_save, kills / 10);
  EXPECT_GE(newer, kills / 10);
  std::printf("%d kills, %d during a save, %d after at least one completed save\n", kills,
              during_save, newer);
  ::munmap(shared, sizeof(Progress));
}

}  // namespace
}  // namespace quenbar::storage
