// The Linux sound output against ALSA's null device: a real PortAudio stream whose callback
// runs unpaced, so the player's renderer is driven by the sound system itself.
#include "platform/audio/portaudio_output.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_engine.hpp"

namespace quenbar::platform::audio {
namespace {

namespace playback = ::quenbar::audio::playback;

// ALSA reads ~/.asoundrc when it starts; point HOME at a folder whose default device is null.
class NullSoundCard : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() / "quenbar-null-sound";
    std::filesystem::create_directories(home_);
    std::ofstream(home_ / ".asoundrc") << "pcm.!default { type null }\n";
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

 private:
  std::filesystem::path home_;
};

const auto* const kNullSoundCard = ::testing::AddGlobalTestEnvironment(new NullSoundCard);

TEST(PortAudioOutput, PlaysThroughTheDefaultDeviceToTheEnd) {
  playback::PlaybackEngine engine(make_portaudio_output());
  ::quenbar::audio::pcm::PcmAudio audio;
  audio.path = "/tone.wav";
  audio.sample_rate = 48000;
  audio.channels = 2;
  audio.samples.assign(48000 * 2, 0.25f);
  engine.load_slot(playback::PlaybackSlotId::A, std::move(audio));

  const playback::PlaybackState started = engine.play();
  EXPECT_EQ(started.status, playback::PlaybackStatus::Playing);
  engine.runtime().with([](playback::PlaybackRuntime& r) {
    EXPECT_GT(r.output_sample_rate, 0u);
    EXPECT_GE(r.output_channels, 1u);
    EXPECT_LE(r.output_channels, 2u);
  });
  // The null device takes buffers as fast as they come: one second of audio ends quickly.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (engine.state().status == playback::PlaybackStatus::Playing &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const playback::PlaybackState ended = engine.state();
  EXPECT_EQ(ended.status, playback::PlaybackStatus::Stopped);
  EXPECT_EQ(ended.slots.a.position_seconds, ended.slots.a.duration_seconds);
  EXPECT_EQ(ended.last_error, std::nullopt);
}

}  // namespace
}  // namespace quenbar::platform::audio
