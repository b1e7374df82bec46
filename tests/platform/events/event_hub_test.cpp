// GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ (text + number).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "platform/events/event_hub.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quenbar::platform {
namespace {

// Runs everything the default main loop has to do, as the GTK main thread would.
void run_loop() {
  // The null context is the default one, and FALSE keeps the call from blocking; it returns false
  // once nothing was ready, which ends the loop.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

struct Page {
  std::vector<std::string> seen;
  // The returned function captures this, so the Page must stay in place for as long as the loop
  // can still deliver to it.
  EventHub::Deliver deliver() {
    return [this](const std::string& event, const std::string& payload) {
      seen.push_back(event + " " + payload);
    };
  }
};

TEST(EventHub, HoldsEventsUntilThePageIsReadyThenDeliversThemInOrder) {
  EventHub hub;
  Page page;
  hub.attach(page.deliver());
  std::thread worker([&hub] {
    for (int i = 0; i < 3; ++i) {
      hub.emit("analysis-progress", "{\"progress\":" + std::to_string(i) + "}");
    }
  });
  // Joining first makes sure all three events were emitted, so an empty page shows they were held
  // and not merely late.
  worker.join();
  run_loop();
  EXPECT_TRUE(page.seen.empty());

  hub.set_page_ready(true);
  // Emitted while the three earlier events are still waiting, so it must come out behind them.
  hub.emit("window:close-requested", "null");
  EXPECT_TRUE(page.seen.empty()) << "delivery waits for the loop";
  run_loop();
  EXPECT_EQ(page.seen, (std::vector<std::string>{
                           "analysis-progress {\"progress\":0}",
                           "analysis-progress {\"progress\":1}",
                           "analysis-progress {\"progress\":2}",
                           "window:close-requested null",
                       }));
}

TEST(EventHub, AReloadedOrClosedPageHoldsEventsAgain) {
  EventHub hub;
  Page page;
  hub.attach(page.deliver());
  hub.set_page_ready(true);
  hub.set_page_ready(false);  // the page is loading anew
  hub.emit("spectrum-progress", "1");
  run_loop();
  EXPECT_TRUE(page.seen.empty());
  hub.set_page_ready(true);
  run_loop();
  EXPECT_EQ(page.seen, (std::vector<std::string>{"spectrum-progress 1"}));

  // The page was last marked ready, so the detach alone has to stop the delivery.
  hub.detach();  // the window is gone
  hub.emit("spectrum-progress", "2");
  run_loop();
  EXPECT_EQ(page.seen.size(), 1u);
}

TEST(EventHub, EventsFromManyThreadsAllArriveEachThreadInItsOwnOrder) {
  EventHub hub;
  std::vector<std::string> seen;
  // The vector needs no lock: the workers only emit, and it is filled in run_loop on this thread
  // after they have joined.
  hub.attach([&seen](const std::string& event, const std::string& payload) {
    seen.push_back(event + payload);
  });
  hub.set_page_ready(true);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&hub, t] {
      for (int i = 0; i < 500; ++i) {
        hub.emit("e" + std::to_string(t), std::to_string(i));
      }
    });
  }
  for (auto& worker : workers) {
    worker.join();
  }
  run_loop();
  ASSERT_EQ(seen.size(), 2000u);
  // Holds the next number expected from each thread; the threads may interleave freely, but each
  // one's own numbers must rise without gaps.
  std::vector<int> next(4, 0);
  for (const std::string& item : seen) {
    // Event and payload are joined without a separator: "e2" and "17" give "e217", so character 1
    // is the thread and the rest from 2 is the number. This relies on thread numbers of one digit.
    int thread = item[1] - '0';
    EXPECT_EQ(item.substr(2), std::to_string(next[thread]++));
  }
}

TEST(EventHub, APageThatNeverBecomesReadyKeepsOnlyTheNewestEvents) {
  EventHub hub;
  Page page;
  hub.attach(page.deliver());
  // Five events too many push out numbers 0 to 4, so the first one kept is 5 and the last is total
  // - 1.
  const std::size_t total = EventHub::kMaxHeld + 5;
  for (std::size_t i = 0; i < total; ++i) {
    hub.emit("analysis-progress", std::to_string(i));
  }
  hub.set_page_ready(true);
  run_loop();
  ASSERT_EQ(page.seen.size(), EventHub::kMaxHeld);
  EXPECT_EQ(page.seen.front(), "analysis-progress 5");
  EXPECT_EQ(page.seen.back(), "analysis-progress " + std::to_string(total - 1));
}

}  // namespace
}  // namespace quenbar::platform
