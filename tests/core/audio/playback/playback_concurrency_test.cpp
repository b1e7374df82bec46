#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/audio/playback/fake_output.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "core/audio/playback/playback_test_support.hpp"

namespace quenbar::audio::playback {
namespace {

using testing::FakeOutput;
using testing::sine;

bool measuring(PlaybackEngine& engine) {
  return engine.runtime().with([](PlaybackRuntime& r) { return r.loads_measuring > 0; });
}

double position_a(PlaybackEngine& engine) {
  return engine.runtime().with([](PlaybackRuntime& r) { return r.slot_a.position_frames; });
}

// While slot b's file is measured, the sound thread gets silence and slot a's playhead holds,
// and the state is answered without waiting for the measurement.
TEST(PlaybackConcurrency, ALoadSilencesTheOutputWithoutHoldingUpCommands) {
  auto output = std::make_shared<FakeOutput>();
  PlaybackEngine engine(output);
  engine.load_slot(PlaybackSlotId::A, sine("/a.wav", 48000, 2, 48000 * 30));
  engine.play();
  ASSERT_FALSE(output->pump<float>(256) == std::vector<float>(256, 0.0f));

  pcm::PcmAudio long_file = sine("/b.wav", 44100, 2, 44100 * 60);
  std::atomic<bool> loaded = false;
  std::thread loader([&] {
    engine.load_slot(PlaybackSlotId::B, std::move(long_file));
    loaded = true;
  });

  int silent_during_load = 0;
  int answered_during_load = 0;
  while (!loaded) {
    const bool before = measuring(engine);
    if (!before) {
      // The sound thread keeps asking, as a real one would: a stream that stops asking for a
      // second is taken for lost, which a slow (sanitized) decode would otherwise look like.
      output->pump<float>(256);
      std::this_thread::yield();
      continue;
    }
    const double held = position_a(engine);
    const std::vector<float> buffer = output->pump<float>(256);
    const double after_pump = position_a(engine);
    const PlaybackState state = engine.state();
    const bool after = measuring(engine);
    if (after) {
      // The count only rises once in this test, so everything between was during the load.
      EXPECT_EQ(buffer, std::vector<float>(256, 0.0f));
      EXPECT_EQ(after_pump, held);
      EXPECT_EQ(state.status, PlaybackStatus::Playing);
      ++silent_during_load;
      ++answered_during_load;
    }
  }
  loader.join();
  EXPECT_GT(silent_during_load, 0) << "the load finished before it could be observed";
  EXPECT_GT(answered_during_load, 0);

  const PlaybackState state = engine.state();
  EXPECT_EQ(state.status, PlaybackStatus::Playing) << "loading the other slot keeps playing";
  EXPECT_EQ(state.slots.b.status, PlaybackSlotStatus::Ready);
  const double resumed = position_a(engine);
  EXPECT_FALSE(output->pump<float>(256) == std::vector<float>(256, 0.0f));
  EXPECT_GT(position_a(engine), resumed);
}

TEST(PlaybackConcurrency, TheNewestLoadOfASlotWins) {
  for (const bool newest_finishes_first : {true, false}) {
    PlaybackEngine engine;
    const auto older = engine.begin_load(PlaybackSlotId::A);
    const auto newer = engine.begin_load(PlaybackSlotId::A);
    if (newest_finishes_first) {
      engine.load_slot(newer, sine("/newer.wav", 48000, 1, 4800));
      engine.load_slot(older, sine("/older.wav", 48000, 1, 4800));
    } else {
      engine.load_slot_error(
          older, "/older.wav",
          pcm::PcmDecodeError(pcm::PcmDecodeError::Kind::FileUnavailable, "/older.wav"));
      engine.load_slot(newer, sine("/newer.wav", 48000, 1, 4800));
    }
    const PlaybackState state = engine.state();
    EXPECT_EQ(state.slots.a.loaded_path, "/newer.wav") << newest_finishes_first;
    EXPECT_EQ(state.slots.a.status, PlaybackSlotStatus::Ready);
    EXPECT_EQ(state.last_error, std::nullopt);
  }

  // Two loads racing on real threads: whichever request came last is what the slot holds.
  PlaybackEngine engine;
  const auto first = engine.begin_load(PlaybackSlotId::B);
  const auto second = engine.begin_load(PlaybackSlotId::B);
  std::thread slow([&] { engine.load_slot(first, sine("/first.wav", 48000, 2, 48000 * 20)); });
  std::thread fast([&] { engine.load_slot(second, sine("/second.wav", 48000, 2, 4800)); });
  slow.join();
  fast.join();
  EXPECT_EQ(engine.state().slots.b.loaded_path, "/second.wav");
  EXPECT_FALSE(measuring(engine));
}

TEST(PlaybackConcurrency, ClearingASlotDropsALoadStillRunning) {
  PlaybackEngine engine;
  const auto ticket = engine.begin_load(PlaybackSlotId::A);
  engine.clear_slot(PlaybackSlotId::A);
  const PlaybackState state = engine.load_slot(ticket, sine("/late.wav", 48000, 1, 4800));
  EXPECT_EQ(state.slots.a.status, PlaybackSlotStatus::Empty);
  EXPECT_EQ(state.slots.a.loaded_path, std::nullopt);
}

}  // namespace
}  // namespace quenbar::audio::playback
