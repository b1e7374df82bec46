// The Linux sound output against ALSA's null device: a real PortAudio stream whose callback
// runs unpaced, so the player's renderer is driven by the sound system itself.
#include "platform/audio/portaudio_output.hpp"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::platform::audio {
namespace {

namespace playback = ::quenbar::audio::playback;

// ALSA reads ~/.asoundrc when it starts; point HOME at a folder whose default device is null.
// One folder per process: the tests run side by side, and PortAudio starts again (reading the
// file again) after another process may have removed a shared folder.
class NullSoundCard : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<::quenbar::testing::TempFolder>("quenbar-null-sound");
    home_->write(".asoundrc", "pcm.!default { type null }\n");
    ::setenv("HOME", home_->path().c_str(), 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<::quenbar::testing::TempFolder> home_;
};

const auto* const kNullSoundCard = ::testing::AddGlobalTestEnvironment(new NullSoundCard);

::quenbar::audio::pcm::PcmAudio one_second() {
  ::quenbar::audio::pcm::PcmAudio audio;
  audio.path = "/tone.wav";
  audio.sample_rate = 48000;
  audio.channels = 2;
  audio.samples.assign(48000 * 2, 0.25f);
  return audio;
}

// Waits until the player leaves playing (the null device is unpaced); false on time out.
bool plays_to_the_end(playback::PlaybackEngine& engine) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (engine.state().status == playback::PlaybackStatus::Playing) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(PortAudioOutput, PlaysThroughTheDefaultDeviceToTheEnd) {
  playback::PlaybackEngine engine(make_portaudio_output());
  engine.load_slot(playback::PlaybackSlotId::A, one_second());

  const playback::PlaybackState started = engine.play();
  EXPECT_EQ(started.status, playback::PlaybackStatus::Playing);
  engine.runtime().with([](playback::PlaybackRuntime& r) {
    EXPECT_GT(r.output_sample_rate, 0u);
    EXPECT_GE(r.output_channels, 1u);
    EXPECT_LE(r.output_channels, 2u);
  });
  // The null device takes buffers as fast as they come: one second of audio ends quickly.
  EXPECT_TRUE(plays_to_the_end(engine));
  const playback::PlaybackState ended = engine.state();
  EXPECT_EQ(ended.status, playback::PlaybackStatus::Stopped);
  EXPECT_EQ(ended.slots.a.position_seconds, ended.slots.a.duration_seconds);
  EXPECT_EQ(ended.last_error, std::nullopt);
}

TEST(PortAudioOutput, EndsThePortAudioSessionWhenIdleAndStartsItAgainOnPlay) {
  using namespace std::chrono_literals;
  playback::PlaybackEngine engine(make_portaudio_output(), 200ms);
  engine.load_slot(playback::PlaybackSlotId::A, one_second());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(engine.play().status, playback::PlaybackStatus::Playing) << round;
    EXPECT_GE(Pa_GetDeviceCount(), 1) << "PortAudio runs while the stream is open";
    ASSERT_TRUE(plays_to_the_end(engine)) << round;
    // Closed stream, ended session: PortAudio no longer answers. (Asked only once the grace
    // is long over: PortAudio may not be asked while it ends.)
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Pa_GetDeviceCount(), paNotInitialized) << round;
    EXPECT_EQ(engine.state().last_error, std::nullopt) << round;
  }
}

}  // namespace
}  // namespace quenbar::platform::audio
