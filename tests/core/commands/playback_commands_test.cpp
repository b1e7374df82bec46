/*
 * These tests drive the playback commands through the real dispatcher, with an output that keeps
 * the sound for a file in place of a sound device. Commands change the playback state and return
 * it as JSON, while render moves playback on by a chosen number of frames, so positions and
 * switches fall on known frames. The first test then reads the recording back and measures its
 * pitch and level, which checks what is heard as well as what the state says. The second covers
 * refused arguments, a file that cannot be decoded, and commands given while nothing is playable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/file_output.hpp"
#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/json/reader.hpp"

namespace quenbar::commands {
namespace {

// The output runs at B's rate but not at A's 44100, so A has to be converted on its way out.
constexpr std::uint32_t kDeviceRate = 48000;

// The wave starts at phase zero and peaks near 32767 times amplitude, about 16384 for 0.5. An
// amplitude above 1 would not fit the 16-bit samples.
std::vector<std::int16_t> sine16(std::uint32_t rate, double hz, double amplitude,
                                 std::size_t frames) {
  std::vector<std::int16_t> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<std::int16_t>(
        std::lround(32767.0 * amplitude *
                    std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  }
  return out;
}

// Frequency (from zero crossings) and peak level of one channel of a stretch of stereo frames.
struct Tone {
  double hz;
  double amplitude;
};
// first must be at least 1, because each frame is compared with the one before it. Even indexes
// are the first channel of the interleaved frames, the one measured.
Tone measure(const std::vector<float>& stereo, std::size_t first, std::size_t frames) {
  std::size_t crossings = 0;
  double sum_squares = 0.0;
  for (std::size_t i = first; i < first + frames; ++i) {
    const float now = stereo[2 * i];
    const float before = stereo[2 * (i - 1)];
    // A sign change counts as a crossing, with zero taken as positive, so a sample that lands
    // exactly on zero is not counted twice.
    if ((before < 0.0f) != (now < 0.0f)) {
      ++crossings;
    }
    sum_squares += static_cast<double>(now) * static_cast<double>(now);
  }
  // A sine crosses zero twice per cycle: 960 crossings in 23040 frames, or 0.48 s, give 1000 Hz.
  // The level is the root mean square times the square root of 2, which is the peak of a sine.
  const double seconds = static_cast<double>(frames) / kDeviceRate;
  return {static_cast<double>(crossings) / 2.0 / seconds,
          std::sqrt(2.0 * sum_squares / static_cast<double>(frames))};
}

class PlaybackCommands : public ::testing::Test {
 protected:
  // A refusal fails the test here, so tests that expect one call run_now themselves.
  json::Value run(const std::string& name, const std::string& args = "{}") {
    const auto answer = dispatcher_.run_now(name, args);
    EXPECT_TRUE(answer.ok) << name << ": " << answer.text;
    return json::parse(answer.text);
  }

  // The members are built in this order because each needs the one before: the output writes into
  // the folder, the handle takes the output and the dispatcher takes the handle.
  testing::TempDir dir_;
  std::shared_ptr<audio::playback::testing::FileOutput> output_ =
      std::make_shared<audio::playback::testing::FileOutput>((dir_.path() / "heard.wav").string(),
                                                             kDeviceRate, 2);
  dispatch::AppHandle app_{nullptr, output_};
  dispatch::Dispatcher dispatcher_{app_, commands::build_command_table()};
};

// Track A (44.1 kHz, 1 kHz, loud) and reference B (48 kHz, 3 kHz, quiet): play A, switch to
// B, switch back with loudness matching on, and check what was written.
TEST_F(PlaybackCommands, PlaysSwitchesAndMatchesWhatIsHeard) {
  // Four seconds are more than either track plays, A one second in all and B half a second, so
  // neither ends during the test.
  const std::string a =
      dir_.write("a.wav", testing::wav16(1, 44100, sine16(44100, 1000.0, 0.5, 44100 * 4)));
  const std::string b =
      dir_.write("b.wav", testing::wav16(1, 48000, sine16(48000, 3000.0, 0.1, 48000 * 4)));
  run("load_playback_slot", R"({"slot":"a","path":")" + a + R"("})");
  json::Value state = run("load_playback_slot", R"({"slot":"b","path":")" + b + R"("})");
  EXPECT_EQ(state.find("slots")->find("b")->find("status")->as_string(), "ready");
  EXPECT_EQ(state.find("loudnessMatchAvailable")->as_bool(), true);

  // Half a second, 24000 frames. Playback moves by exactly this much in each render, which is why
  // A's position can be expected at 0.5 within 1e-9.
  const std::size_t segment = kDeviceRate / 2;
  run("play_playback");
  output_->render(segment);
  state = run("select_playback_slot", R"({"slot":"b"})");
  EXPECT_EQ(state.find("status")->as_string(), "playing");
  EXPECT_NEAR(state.find("slots")->find("a")->find("positionSeconds")->as_double(), 0.5, 1e-9)
      << "A held its playhead when B took over";
  output_->render(segment);
  // Both the switch back and the matching come before the third render, so all of that segment is
  // A at its matched level.
  run("select_playback_slot", R"({"slot":"a"})");
  state = run("set_playback_loudness_match_enabled", R"({"enabled":true})");
  const double match_db = state.find("slots")->find("a")->find("loudnessMatchGainDb")->as_double();
  const double lufs_a = state.find("slots")->find("a")->find("integratedLufs")->as_double();
  const double lufs_b = state.find("slots")->find("b")->find("integratedLufs")->as_double();
  // The later checks depend on B being the quieter track, so the test stops here if it is not.
  ASSERT_LT(lufs_b, lufs_a);
  // With A at -9 and B at -23 LUFS, for example, A's gain would be -14 dB. The quieter B keeps a
  // gain of 0.
  EXPECT_DOUBLE_EQ(match_db, lufs_b - lufs_a) << "A is turned down to B's loudness";
  EXPECT_EQ(state.find("slots")->find("b")->find("loudnessMatchGainDb")->as_double(), 0.0);
  output_->render(segment);

  const audio::pcm::PcmAudio heard = audio::pcm::load_pcm_audio(output_->write());
  ASSERT_EQ(heard.sample_rate, kDeviceRate);
  ASSERT_EQ(heard.channels, 2);
  ASSERT_EQ(heard.frame_count(), 3 * segment);
  // Leaving out 480 frames, 10 ms, at each end keeps the edges of a segment out of the
  // measurement, where a change of track or gain could disturb it.
  const std::size_t margin = 480;
  struct Expected {
    const char* name;
    double hz;
    double amplitude;
  };
  // The matched level turns decibels into a factor: a gain of -20 dB would make 0.5 into 0.05.
  const Expected expected[] = {{"A", 1000.0, 0.5},
                               {"B", 3000.0, 0.1},
                               {"A matched", 1000.0, 0.5 * std::pow(10.0, match_db / 20.0)}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Tone tone = measure(heard.samples, i * segment + margin, segment - 2 * margin);
    EXPECT_NEAR(tone.hz, expected[i].hz, expected[i].hz * 0.01) << expected[i].name;
    EXPECT_NEAR(tone.amplitude, expected[i].amplitude, expected[i].amplitude * 0.02)
        << expected[i].name;
  }
  // The switch lands on the buffer boundary: the last frame of A's 1 kHz and the first of
  // B's 3 kHz, each continuing its own tone.
  const Tone before = measure(heard.samples, segment - 96, 96);
  // Starting one frame after the switch keeps the comparison with the previous frame inside B;
  // starting at segment would compare B's first frame with A's last.
  const Tone after = measure(heard.samples, segment + 1, 96);
  // In 96 frames, 2 ms, one crossing more or less moves the result by 250 Hz, so the tolerance is
  // wide but still keeps 1000 and 3000 apart.
  EXPECT_NEAR(before.hz, 1000.0, 600.0);
  EXPECT_NEAR(after.hz, 3000.0, 600.0);
  for (std::size_t i = 0; i < 2 * segment; ++i) {
    EXPECT_EQ(heard.samples[2 * i], heard.samples[2 * i + 1])
        << "mono in both channels, frame " << i;
    // One mismatch is enough; without the break a wrong channel could report up to 48000 failures.
    if (heard.samples[2 * i] != heard.samples[2 * i + 1]) {
      break;
    }
  }
}

TEST_F(PlaybackCommands, RefusesBadArgumentsAndReportsUndecodableFiles) {
  const auto refused = dispatcher_.run_now("select_playback_slot", R"({"slot":"c"})");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.text.find("unknown variant `c`, expected `a` or `b`"), std::string::npos)
      << refused.text;

  // A file that cannot be decoded is not a failed command: the answer is ok and the slot carries
  // the error. No slot is named, and the file lands in a.
  const std::string broken = dir_.write_text("broken.wav", "not a wave file");
  const json::Value state = run("load_playback_file", R"({"path":")" + broken + R"("})");
  const json::Value& a = *state.find("slots")->find("a");
  EXPECT_EQ(a.find("status")->as_string(), "corrupted");
  EXPECT_EQ(a.find("loadedPath")->as_string(), broken);
  // The broken file leaves nothing to play, so playback as a whole stays empty while its lastError
  // repeats the slot's.
  EXPECT_EQ(state.find("status")->as_string(), "empty");
  EXPECT_EQ(state.find("lastError")->as_string(), a.find("lastError")->as_string());

  // A negative position with nothing loaded is accepted and changes nothing in the status.
  EXPECT_EQ(run("seek_playback", R"({"positionSeconds":-3})").find("status")->as_string(), "empty");
  // Volumes out of range are limited, not refused: 2.0 comes back as 1.5, and -1 below as 0.
  const json::Value volumes = run("set_playback_slot_volume", R"({"slot":"b","volume":2.0})");
  EXPECT_EQ(volumes.find("slots")->find("b")->find("volume")->as_double(), 1.5);
  EXPECT_EQ(run("set_playback_volume", R"({"volume":-1})")
                .find("slots")
                ->find("a")
                ->find("volume")
                ->as_double(),
            0.0);
  for (const char* name : {"pause_playback", "stop_playback", "get_playback_state"}) {
    EXPECT_EQ(run(name).find("status")->as_string(), "empty") << name;
  }
  // Clearing the slot also takes away the error that playback as a whole had shown for it.
  EXPECT_EQ(run("clear_playback_slot", R"({"slot":"a"})").find("lastError")->is_null(), true);
}

}  // namespace
}  // namespace quenbar::commands
