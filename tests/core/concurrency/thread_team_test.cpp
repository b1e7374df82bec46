#include "core/concurrency/thread_team.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quenbar::concurrency {
namespace {

// What one item's call saw: plain writes, each item to its own slot, which the
// caller reads after run without any synchronisation of its own.
struct Call {
  std::size_t times = 0;
  std::size_t member = 0;
  std::size_t input = 0;
};

TEST(ThreadTeam, EveryItemOfEveryRunIsDoneOnceAndSeenByTheCaller) {
  for (const std::size_t helpers : {0U, 1U, 3U}) {
    SCOPED_TRACE(helpers);
    std::vector<std::size_t> inputs(1000);
    std::vector<Call> calls(1000);
    ThreadTeam team(helpers, [&](std::size_t member, std::size_t item) {
      ++calls[item].times;
      calls[item].member = member;
      calls[item].input = inputs[item];
    });
    EXPECT_EQ(team.helpers(), helpers);
    std::size_t run_number = 0;
    for (const std::size_t count : {0U, 1U, 2U, 7U, 1000U, 3U, 999U, 64U}) {
      SCOPED_TRACE(count);
      ++run_number;
      for (std::size_t item = 0; item < inputs.size(); ++item) {
        inputs[item] = run_number * 10000 + item;  // written before the run, read by the task
        calls[item] = Call{};
      }
      team.run(count);
      for (std::size_t item = 0; item < calls.size(); ++item) {
        const bool in_run = item < count;
        ASSERT_EQ(calls[item].times, in_run ? 1U : 0U) << item;
        if (in_run) {
          EXPECT_EQ(calls[item].input, run_number * 10000 + item);
          EXPECT_LE(calls[item].member, helpers);
        }
      }
    }
  }
}

TEST(ThreadTeam, RunsOnTheCallingThreadAloneWithoutHelpersOrOnceStopped) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::thread::id> threads(50);
  std::vector<std::size_t> members(50, 99);
  ThreadTeam team(2, [&](std::size_t member, std::size_t item) {
    threads[item] = std::this_thread::get_id();
    members[item] = member;
  });
  team.run(50);
  team.stop();
  EXPECT_EQ(team.helpers(), 0U);
  team.stop();  // a second stop is harmless
  team.run(50);
  for (std::size_t item = 0; item < 50; ++item) {
    EXPECT_EQ(threads[item], caller);
    EXPECT_EQ(members[item], 0U);
  }

  threads.assign(50, std::thread::id{});
  members.assign(50, 99);
  ThreadTeam alone(0, [&](std::size_t member, std::size_t item) {
    threads[item] = std::this_thread::get_id();
    members[item] = member;
  });
  alone.run(50);
  for (std::size_t item = 0; item < 50; ++item) {
    EXPECT_EQ(threads[item], caller);
    EXPECT_EQ(members[item], 0U);
  }
}

TEST(ThreadTeam, EndsItsHelpersRightAfterARun) {
  // A helper may still be finishing its part of the run when the stop comes;
  // it must not then sleep through the stop.
  for (int round = 0; round < 300; ++round) {
    std::vector<std::size_t> done(4, 0);
    ThreadTeam team(3, [&](std::size_t, std::size_t item) { ++done[item]; });
    team.run(4);
    EXPECT_EQ(done, std::vector<std::size_t>(4, 1));
  }
}

TEST(ThreadTeam, RefusesARunLargerThanItsTicketHolds) {
  ThreadTeam team(1, [](std::size_t, std::size_t) {});
  EXPECT_THROW(team.run(ThreadTeam::max_items + 1), std::invalid_argument);
  team.run(3);  // still works afterwards
}

}  // namespace
}  // namespace quenbar::concurrency
