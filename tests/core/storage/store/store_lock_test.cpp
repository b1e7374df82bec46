// Changes made at once by several processes or threads: each waits for the store's lock, so
// none is lost.
#include "core/storage/store/store_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

// Three writers with 15 changes each must leave 3 * 15 = 45 distinct history entries.
constexpr int kWriters = 3;
constexpr int kChangesEach = 15;

// One writer's changes: its own history entries between settings saves, each through a
// storage object of its own, as separate commands make them.
void write_changes(const std::filesystem::path& directory, int writer) {
  for (int i = 0; i < kChangesEach; ++i) {
    AnalysisHistoryEntry entry = testing::sample_entry();
    // Writer and index make each path unique, as in /music/writer-2-7.wav, so a lost entry lowers
    // the number of distinct paths.
    entry.path = "/music/writer-" + std::to_string(writer) + "-" + std::to_string(i) + ".wav";
    JsonStorage(directory, real_file_system()).import_analysis_history_entry(entry, 1000 + i);
    AppSettings settings;
    settings.onboarding_version = static_cast<std::uint32_t>(i);
    // Settings and history are parts of one AppStorageData: a settings save made from a stale copy
    // would drop an entry that another writer had just added.
    JsonStorage(directory, real_file_system()).save_settings(settings);
  }
}

std::set<std::string> stored_paths(const std::filesystem::path& directory) {
  std::set<std::string> paths;
  for (const AnalysisHistoryEntry& entry :
       JsonStorage(directory, real_file_system()).load_analysis_history()) {
    paths.insert(entry.path);
  }
  return paths;
}

TEST(StoreLockTest, ChangesOfConcurrentProcessesAndThreadsAreAllKept) {
  // The process round comes first, so the children are forked before this test has started threads
  // of its own.
  for (const bool processes : {true, false}) {
    SCOPED_TRACE(processes ? "processes" : "threads");
    // A new folder for each round, so the count covers only that round's writers.
    testing::TempDir temp;
    const std::filesystem::path directory = temp.path() / "store";
    if (processes) {
      std::vector<pid_t> children;
      for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must end with _exit on both paths. Returning would run the rest of the test in
        // the child, and its TempDir would remove the folder while the other writers still use it.
        if (child == 0) {
          try {
            write_changes(directory, writer);
          } catch (...) {
            ::_exit(1);
          }
          ::_exit(0);
        }
        children.push_back(child);
      }
      for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
    } else {
      std::vector<std::thread> threads;
      for (int writer = 0; writer < kWriters; ++writer) {
        // The thread gets its own copies of the folder and the number. An exception leaving
        // write_changes here would end the whole test process.
        threads.emplace_back(write_changes, directory, writer);
      }
      for (std::thread& thread : threads) {
        thread.join();
      }
    }
    EXPECT_EQ(stored_paths(directory).size(), std::size_t{kWriters * kChangesEach});
    EXPECT_TRUE(testing::temporary_files(directory).empty());
  }
}

TEST(StoreLockTest, AThreadTakingTheLockAgainSharesItAndOthersWaitForTheLast) {
  testing::TempDir temp;
  const std::filesystem::path lock_path = temp.path() / kLockFileName;
  std::optional<StoreLock> outer(std::in_place, real_file_system(), lock_path);
  // The extra "." spells the same file differently. If the lock were not recognised as the one
  // this thread holds, this line would wait for itself forever.
  auto inner = std::make_optional<StoreLock>(real_file_system(), temp.path() / "." / kLockFileName);
  EXPECT_TRUE(outer->held());
  EXPECT_TRUE(inner->held());

  std::atomic<bool> taken = false;
  std::thread other([&] {
    const StoreLock lock(real_file_system(), lock_path);
    taken = true;
  });
  // Only one of the two holders goes, so the other thread must still be waiting after the pause. A
  // thread that starts late cannot make the check fail.
  outer.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(taken) << "another thread took a lock still held";
  // The last holder must go before the join, or both threads would wait for each other.
  inner.reset();
  other.join();
  EXPECT_TRUE(taken);
}

TEST(StoreLockTest, NoLockWhereNothingCanBeWritten) {
  testing::TempDir temp;
  // The folder "missing" does not exist, so no lock file can be made in it; the constructor must
  // still return, with held() false, and not throw.
  EXPECT_FALSE(StoreLock(real_file_system(), temp.path() / "missing" / kLockFileName).held());
}

}  // namespace
}  // namespace quenbar::storage
