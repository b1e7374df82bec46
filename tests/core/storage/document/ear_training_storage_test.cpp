// Recording, trimming and resetting the stored ear-training progress.
#include <gtest/gtest.h>

#include <string>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;
using testing::TempDir;
using Skill = EarTrainingSkillId;
namespace fs = std::filesystem;

// Records, trims and resets ear-training progress through JsonStorage and checks both the returned
// progress and what reaches the disk. Recording checks the session before the store is touched,
// appends it, keeps the newest 24 and answers the resulting progress. Stored progress is checked
// again when it is loaded, so a file edited elsewhere is held to such rules too.
EarTrainingSessionRecord session_at(std::uint64_t completed_at_ms) {
  // The skill counts add up to the session's own: 1 + 2 + 2 = 5 correct out of 2 + 2 + 2 = 6.
  return {completed_at_ms,
          EarTrainingCourseId::Fundamentals,
          EarTrainingDifficultyId::Starter,
          5,
          6,
          {{Skill::Pan, 1, 2}, {Skill::Eq, 2, 2}, {Skill::Gain, 2, 2}}};
}

TEST(EarTrainingStorageTest, KeepsTheNewestTwentyFourSessionsInOrder) {
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  EXPECT_EQ(storage.load_ear_training_progress(), EarTrainingProgress{});
  // Exactly fills the limit, so the oldest session, completed at 1, must still be there
  // afterwards.
  for (std::uint64_t at = 1; at <= 24; ++at) {
    storage.record_ear_training_session(session_at(at));
  }
  const EarTrainingProgress full = storage.load_ear_training_progress();
  ASSERT_EQ(full.sessions.size(), 24u);
  EXPECT_EQ(full.sessions.front().completed_at_ms, 1u);

  // One session past the limit pushes out only the oldest: times 1 to 25 become 2 to 25.
  const EarTrainingProgress slid = storage.record_ear_training_session(session_at(25));
  ASSERT_EQ(slid.sessions.size(), 24u);
  EXPECT_EQ(slid.sessions.front().completed_at_ms, 2u);
  EXPECT_EQ(slid.sessions.back(), session_at(25));  // stored unchanged, bySkill order kept
  EXPECT_EQ(storage.load_ear_training_progress(), slid);

  EXPECT_EQ(storage.reset_ear_training_progress(), EarTrainingProgress{});
  EXPECT_EQ(storage.load_ear_training_progress(), EarTrainingProgress{});
}

TEST(EarTrainingStorageTest, RefusedSessionReadsAndWritesNothing) {
  TempDir temp;
  // The directory does not exist yet, so its absence after the refused call shows that nothing was
  // created.
  const JsonStorage storage(temp.path() / "store", real_file_system());
  EarTrainingSessionRecord bad = session_at(0);
  EXPECT_EQ(error_of([&] { storage.record_ear_training_session(bad); }),
            "Ear training progress is invalid: completion time must be positive");
  EXPECT_FALSE(fs::exists(temp.path() / "store"));

  // Even an unreadable store is not looked at before the session passes.
  testing::write_file(storage.main_path(), "{broken");
  // The answer is still the session's error and not a JSON error about "{broken", which proves the
  // order: check first, read second.
  EXPECT_EQ(error_of([&] { storage.record_ear_training_session(bad); }),
            "Ear training progress is invalid: completion time must be positive");
  EXPECT_EQ(testing::read_file(storage.main_path()), "{broken");
}

TEST(EarTrainingStorageTest, ResetOnAnEmptyProgressStillSaves) {
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  // The returned progress is the same whether or not anything was saved, so only the file below
  // can show the write.
  EXPECT_EQ(storage.reset_ear_training_progress(), EarTrainingProgress{});
  const auto written = testing::read_file(storage.main_path());
  ASSERT_TRUE(written.has_value());
  EXPECT_NE(written->find("\"earTrainingProgress\": {\n    \"progressVersion\": 1,\n    "
                          "\"sessions\": []\n  }"),
            std::string::npos)
      << *written;
}

TEST(EarTrainingStorageTest, StoredProgressIsCheckedOnLoad) {
  // Left without its closing brace, so that each tail can add a member or simply end the document.
  const std::string head =
      R"({"schemaVersion": 10, "settings": {}, "recentFiles": [], "currentSession": {})";
  // A session that passes: the skills give 1 + 1 + 1 = 3 correct of 1 + 2 + 2 = 5, and 5 is the
  // smallest total allowed.
  const std::string session =
      R"({"completedAtMs": 5, "course": "fundamentals", "difficulty": "precise", "correct": 3,
          "total": 5, "bySkill": [{"skill": "eq", "correct": 1, "total": 1},
          {"skill": "gain", "correct": 1, "total": 2}, {"skill": "pan", "correct": 1, "total": 2}]})";
  // The prefix of the error tells the stage that failed: an unknown course name stops the JSON
  // reading, while a wrong version or total is found by the progress check afterwards. The session
  // with a total of 12 stands behind two good ones, so the check has to go beyond the first.
  struct Case {
    std::string tail;
    std::string error;
  } cases[] = {
      {"}", "(no error)"},
      {R"(, "earTrainingProgress": {"sessions": [)" + session + "]}}", "(no error)"},
      {R"(, "earTrainingProgress": {"progressVersion": 2, "sessions": []}})",
       "Ear training progress is invalid: unsupported progress version 2"},
      {R"(, "earTrainingProgress": {"sessions": [)" + session + ", " + session +
           R"(, {"completedAtMs": 5, "course": "fundamentals", "difficulty": "precise",
                 "correct": 3, "total": 12, "bySkill": []}]}})",
       "Ear training progress is invalid: session total must be between 5 and 10"},
      {R"(, "earTrainingProgress": {"sessions": [{"completedAtMs": 5, "course": "basics"}]}})",
       "Storage JSON error: unknown variant `basics`, expected `fundamentals` or "
       "`dynamics-effects`"},
  };
  // A fresh directory for each case means there is no backup to restore, so the error itself
  // reaches the caller. "(no error)" is what error_of answers when the load succeeds.
  for (const Case& c : cases) {
    TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    testing::write_file(storage.main_path(), head + c.tail);
    EXPECT_EQ(error_of([&] { storage.load_ear_training_progress(); }), c.error) << c.tail;
  }
}

}  // namespace
}  // namespace quenbar::storage
