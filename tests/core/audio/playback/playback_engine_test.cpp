/*
 * Drives a PlaybackEngine through its public calls against a FakeOutput, which renders only when a
 * test pumps it, and checks the reported state, the stored runtime and the rendered samples. The
 * reported status is worked out from the stored one and the active slot, so an empty active slot
 * reports Empty whatever is stored; some tests therefore read the runtime directly. The later
 * tests cover the stream's life: opening on play, failures, loss, closing after idle time and
 * reopening. Since streams are closed in the background, those tests poll with eventually.
 */
#include "core/audio/playback/playback_engine.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/playback/fake_output.hpp"
#include "core/audio/playback/playback_test_support.hpp"
#include "core/audio/playback/render_output.hpp"

namespace quenbar::audio::playback {
namespace {

using testing::FakeDeviceScript;
using testing::FakeOutput;
using testing::sine;
using testing::state_json;
using testing::stored_status;

constexpr PlaybackSlotId A = PlaybackSlotId::A;
constexpr PlaybackSlotId B = PlaybackSlotId::B;

// One second at 48 kHz, stereo.
pcm::PcmAudio second(const char* path) {
  return sine(path, 48000, 2, 48000);
}

// The output is declared first because the engine is built from it. Members are destroyed in
// reverse order, so the engine goes first and the output is still there while it shuts down.
struct Player {
  std::shared_ptr<FakeOutput> output = std::make_shared<FakeOutput>();
  PlaybackEngine engine{output};
};

// Builds a source with a chosen loudness, or none, without measuring it. The 480 samples say
// nothing about that loudness; they only make the slot count as loaded.
std::shared_ptr<const PlaybackSource> with_loudness(std::optional<double> lufs) {
  auto source = std::make_shared<PlaybackSource>();
  source->sample_rate = 48000;
  source->channels = 1;
  source->samples.assign(480, 0.1f);
  source->integrated_lufs = lufs;
  return source;
}

TEST(PlaybackEngine, AFreshPlayerReportsTwoEmptySlots) {
  PlaybackEngine engine;
  const std::string empty_slot =
      R"("status":"empty","loadedPath":null,"positionSeconds":0.0,"durationSeconds":0.0,)"
      R"("volume":1.0,"effectiveGain":1.0,"integratedLufs":null,"rmsDbfs":null,)"
      R"("truePeakDbtp":null,"loudnessRangeLu":null,"stereoCorrelation":null,)"
      R"("loudnessMatchGainDb":0.0,"samplePeak":null,"sampleRate":null,"channels":null,)"
      R"("lastError":null})";
  // The whole text is compared, so key order, null against 0.0 and number format are all part of
  // what is checked.
  EXPECT_EQ(state_json(engine),
            R"({"status":"empty","activeSlot":"a","loudnessMatchEnabled":false,)"
            R"("loudnessMatchAvailable":false,"slots":{"a":{"slot":"a",)" +
                empty_slot + R"(,"b":{"slot":"b",)" + empty_slot + R"(},"lastError":null})");
  // The state above says empty while the runtime holds Stopped: with no source in the active slot,
  // the stored status is not what gets reported.
  engine.runtime().with([](PlaybackRuntime& r) {
    EXPECT_EQ(r.output_channels, 2u);
    EXPECT_EQ(r.output_sample_rate, 48000u);
    EXPECT_EQ(r.status, PlaybackStatus::Stopped);
  });
}

TEST(PlaybackEngine, LoadingMeasuresTheFileAndReportsIt) {
  PlaybackEngine engine;
  const PlaybackState state = engine.load_slot(A, sine("/music/a.wav", 44100, 2, 44100 * 3));
  const PlaybackSlotState& a = state.slots.a;
  EXPECT_EQ(state.status, PlaybackStatus::Stopped);
  EXPECT_EQ(a.status, PlaybackSlotStatus::Ready);
  EXPECT_EQ(a.loaded_path, "/music/a.wav");
  EXPECT_EQ(a.duration_seconds, 3.0);
  EXPECT_EQ(a.sample_rate, 44100u);
  EXPECT_EQ(a.channels, 2u);
  ASSERT_TRUE(a.integrated_lufs.has_value());
  // A sine of amplitude 0.5 has a mean square of 0.125. Loudness adds the two channels to 0.25,
  // which is -6.02 dB, and takes off 0.691, giving -6.71. The margin leaves room for the frequency
  // weighting.
  EXPECT_NEAR(*a.integrated_lufs, -6.7, 0.2) << "a 0.5 sine in both channels";
  // The samples need not land on the crest of the sine, so the peak may fall a little short of
  // 0.5.
  EXPECT_NEAR(*a.sample_peak, 0.5, 1e-3);
  EXPECT_NEAR(*a.stereo_correlation, 1.0, 1e-6);

  // Too short to measure (fewer samples than one frame): no loudness, floor levels.
  pcm::PcmAudio stub;
  stub.path = "/music/stub.wav";
  stub.sample_rate = 48000;
  stub.channels = 2;
  const PlaybackSlotState b = engine.load_slot(B, std::move(stub)).slots.b;
  EXPECT_EQ(b.status, PlaybackSlotStatus::Ready);
  EXPECT_FALSE(b.integrated_lufs.has_value());
  EXPECT_EQ(b.sample_peak, 0.0);
  EXPECT_EQ(b.rms_dbfs, -120.0);
  EXPECT_EQ(b.true_peak_dbtp, -120.0);
  EXPECT_EQ(b.duration_seconds, 0.0);
}

// Seven kinds fall into three statuses. Trouble reaching the file, including an empty path, a
// directory and a read error, gives Unavailable; a format that is not handled gives Unsupported;
// only Corrupted keeps a status of its own.
TEST(PlaybackEngine, EachDecodingFailureGivesItsSlotStatus) {
  using Kind = pcm::PcmDecodeError::Kind;
  struct Case {
    Kind kind;
    const char* detail;
    PlaybackSlotStatus status;
  };
  const Case cases[] = {
      {Kind::EmptyPath, "", PlaybackSlotStatus::Unavailable},
      {Kind::UnsupportedExtension, "ogg", PlaybackSlotStatus::Unsupported},
      {Kind::FileUnavailable, "/gone.wav", PlaybackSlotStatus::Unavailable},
      {Kind::NotAFile, "/dir.wav", PlaybackSlotStatus::Unavailable},
      {Kind::Corrupted, "bad header", PlaybackSlotStatus::Corrupted},
      {Kind::Unsupported, "24-bit float", PlaybackSlotStatus::Unsupported},
      {Kind::Io, "Input/output error", PlaybackSlotStatus::Unavailable},
  };
  for (const Case& c : cases) {
    PlaybackEngine engine;
    // A good file goes in first, so the check on sample_rate below can show that a failed load
    // drops the old source instead of leaving it playable under the new path.
    engine.load_slot(A, second("/music/old.wav"));
    const pcm::PcmDecodeError error(c.kind, c.detail);
    const PlaybackState state = engine.load_slot_error(A, " requested.wav ", error);
    EXPECT_EQ(state.slots.a.status, c.status) << error.what();
    EXPECT_EQ(state.slots.a.loaded_path, " requested.wav ") << "the path as requested";
    EXPECT_EQ(state.slots.a.last_error, error.what());
    EXPECT_EQ(state.last_error, error.what()) << "the active slot's failure is the player's";
    EXPECT_EQ(state.status, PlaybackStatus::Empty);
    EXPECT_FALSE(state.slots.a.sample_rate.has_value()) << "the old audio is gone";
  }

  PlaybackEngine engine;
  const PlaybackState other =
      engine.load_slot_error(B, "x.wav", pcm::PcmDecodeError(Kind::Corrupted, "bad"));
  EXPECT_EQ(other.slots.b.status, PlaybackSlotStatus::Corrupted);
  EXPECT_EQ(other.last_error, std::nullopt) << "an inactive slot's failure stays in the slot";
}

// Each row stores a status, runs one event and reads the stored status back. The stored one is
// needed because the reported status would be Empty in the rows that end with no source in the
// active slot, hiding whether the transport stopped.
TEST(PlaybackEngine, FollowsTheTransportTable) {
  struct Case {
    const char* name;
    PlaybackStatus before;
    bool active_loaded;
    std::function<void(PlaybackEngine&)> event;
    PlaybackStatus after;
  };
  const auto load_active = [](PlaybackEngine& e) { e.load_slot(A, second("/n.wav")); };
  const auto fail_active = [](PlaybackEngine& e) {
    e.load_slot_error(A, "x", pcm::PcmDecodeError(pcm::PcmDecodeError::Kind::Corrupted, "x"));
  };
  using S = PlaybackStatus;
  // Two rows differ in a way that is easy to miss: without a source, play turns Paused into
  // Stopped, while stop leaves Paused as it is.
  const Case cases[] = {
      {"play with a source", S::Paused, true, [](PlaybackEngine& e) { e.play(); }, S::Playing},
      {"play without a source", S::Paused, false, [](PlaybackEngine& e) { e.play(); }, S::Stopped},
      {"pause while playing", S::Playing, true, [](PlaybackEngine& e) { e.pause(); }, S::Paused},
      {"pause while stopped", S::Stopped, true, [](PlaybackEngine& e) { e.pause(); }, S::Stopped},
      {"pause while paused", S::Paused, true, [](PlaybackEngine& e) { e.pause(); }, S::Paused},
      {"stop with a source", S::Playing, true, [](PlaybackEngine& e) { e.stop(); }, S::Stopped},
      {"stop without a source", S::Paused, false, [](PlaybackEngine& e) { e.stop(); }, S::Paused},
      {"select an empty other slot", S::Playing, true, [](PlaybackEngine& e) { e.select_slot(B); },
       S::Stopped},
      {"select a loaded other slot", S::Playing, true,
       [](PlaybackEngine& e) {
         // The row starts with only slot A loaded, so B is filled within the event. Loading B does
         // not disturb the playing status, so the result shows the effect of the selection.
         e.load_slot(B, second("/b.wav"));
         e.select_slot(B);
       },
       S::Playing},
      {"load the active slot", S::Playing, true, load_active, S::Stopped},
      {"fail to load the active slot", S::Playing, true, fail_active, S::Stopped},
      {"load the other slot", S::Playing, true,
       [](PlaybackEngine& e) { e.load_slot(B, second("/b.wav")); }, S::Playing},
      {"clear the active slot", S::Playing, true, [](PlaybackEngine& e) { e.clear_slot(A); },
       S::Stopped},
      {"clear the other slot", S::Playing, true, [](PlaybackEngine& e) { e.clear_slot(B); },
       S::Playing},
  };
  for (const Case& c : cases) {
    Player player;
    if (c.active_loaded) {
      player.engine.load_slot(A, second("/a.wav"));
    }
    // The status is planted directly, without play, so a row can start from Playing or Paused with
    // no stream open and even with no source.
    player.engine.runtime().with([&](PlaybackRuntime& r) { r.status = c.before; });
    c.event(player.engine);
    EXPECT_EQ(stored_status(player.engine), c.after) << c.name;
  }
}

TEST(PlaybackEngine, StopRewindsAndPlayAfterTheEndStartsAgain) {
  Player player;
  player.engine.load_slot(A, sine("/a.wav", 48000, 1, 480));
  player.engine.play();
  // Render the whole file and one frame more on the 48 kHz stereo device.
  player.output->pump<float>(2 * 481);
  PlaybackState state = player.engine.state();
  EXPECT_EQ(state.status, PlaybackStatus::Stopped);
  // The position stays at the end, 480 / 48000 = 0.01 s, and is not rewound when the file runs
  // out. It is the next play that goes back to the start.
  EXPECT_EQ(state.slots.a.position_seconds, state.slots.a.duration_seconds);

  state = player.engine.play();
  EXPECT_EQ(state.status, PlaybackStatus::Playing);
  EXPECT_EQ(state.slots.a.position_seconds, 0.0);

  // Moves the playhead to frame 100 first, so that the zero after stop shows a rewind and not a
  // position that never changed.
  player.output->pump<float>(2 * 100);
  state = player.engine.stop();
  EXPECT_EQ(state.status, PlaybackStatus::Stopped);
  EXPECT_EQ(state.slots.a.position_seconds, 0.0);
}

TEST(PlaybackEngine, SwitchingSlotsPlaysEachFromItsOwnPlayhead) {
  Player player;
  player.engine.load_slot(A, second("/a.wav"));
  player.engine.load_slot(B, second("/b.wav"));
  // B is made active for the seek because seek acts on the active slot. A's playhead stays at 0
  // meanwhile.
  player.engine.select_slot(B);
  player.engine.seek(0.5);
  player.engine.select_slot(A);
  player.engine.play();
  player.output->pump<float>(2 * 4800);  // 0.1 s of A
  const PlaybackState state = player.engine.select_slot(B);
  EXPECT_EQ(state.status, PlaybackStatus::Playing);
  EXPECT_DOUBLE_EQ(state.slots.a.position_seconds, 0.1);
  EXPECT_DOUBLE_EQ(state.slots.b.position_seconds, 0.5);
  // Only the active slot moves: 4800 more frames take B from 0.5 to 0.6 s, and A holds at 0.1 s.
  player.output->pump<float>(2 * 4800);
  EXPECT_DOUBLE_EQ(player.engine.state().slots.b.position_seconds, 0.6);
  EXPECT_DOUBLE_EQ(player.engine.state().slots.a.position_seconds, 0.1);

  // Selecting the empty slot while playing stops; selecting back reports stopped.
  player.engine.clear_slot(B);
  player.engine.select_slot(A);
  player.engine.play();
  EXPECT_EQ(player.engine.select_slot(B).status, PlaybackStatus::Empty);
  // Playing was given up when the empty slot was selected, so coming back to a loaded slot does
  // not start the sound again by itself.
  EXPECT_EQ(player.engine.select_slot(A).status, PlaybackStatus::Stopped);
}

TEST(PlaybackEngine, SeekIsLimitedToTheFile) {
  struct Case {
    double seconds;
    double expected;
  };
  // Times are held between 0 and the file's length of 1 s. NaN needs a rule of its own, since it
  // compares false with both limits and would pass through a plain clamp; it goes to the start.
  const Case cases[] = {{-3.0, 0.0},
                        {0.25, 0.25},
                        {5.0, 1.0},
                        {std::numeric_limits<double>::infinity(), 1.0},
                        {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& c : cases) {
    PlaybackEngine engine;
    engine.load_slot(A, second("/a.wav"));
    engine.load_slot(B, second("/b.wav"));
    // A playhead away from zero in slot B would show a seek that moved both slots.
    engine.runtime().with([](PlaybackRuntime& r) { r.slot_b.position_frames = 100.0; });
    const PlaybackState state = engine.seek(c.seconds);
    EXPECT_EQ(state.slots.a.position_seconds, c.expected) << c.seconds;
    EXPECT_EQ(state.slots.b.position_seconds, 100.0 / 48000.0) << "the other playhead stays";
  }
  PlaybackEngine empty;
  const std::string before = state_json(empty);
  // With no source there is no length to limit the time to, so the seek leaves the whole state as
  // it was.
  empty.seek(3.0);
  EXPECT_EQ(state_json(empty), before);
}

TEST(PlaybackEngine, VolumesAreLimited) {
  struct Case {
    float volume;
    float expected;
  };
  // Volume is held between 0 and 1.5, so a slot can be raised above its recorded level but not
  // without limit.
  for (const Case c : {Case{2.0f, 1.5f}, Case{-1.0f, 0.0f}, Case{0.7f, 0.7f}}) {
    PlaybackEngine engine;
    EXPECT_EQ(engine.set_slot_volume(B, c.volume).slots.b.volume, c.expected) << c.volume;
    const PlaybackState state = engine.set_volume(c.volume);
    EXPECT_EQ(state.slots.a.volume, c.expected) << "set_volume acts on the active slot";
    // Loudness matching is off here, so the match factor is 1 and the effective gain is the volume
    // alone.
    EXPECT_EQ(state.slots.a.effective_gain, c.expected);
  }
}

TEST(PlaybackEngine, MatchesLoudnessByTurningTheLouderSlotDown) {
  struct Case {
    std::optional<double> a;
    std::optional<double> b;
    bool enabled;
    bool available;
    double gain_a;
    double gain_b;
  };
  // The louder slot is lowered by the difference and the quieter one is left alone: -9 against -14
  // gives -5 and 0. A difference of 70, as between -75 and -5, gives only -60. If one slot has no
  // loudness, matching is unavailable and both gains stay 0, even with the switch on.
  const Case cases[] = {
      {-9.0, -14.0, true, true, -5.0, 0.0},
      {-9.0, -14.0, false, true, 0.0, 0.0},
      {-75.0, -5.0, true, true, 0.0, -60.0},
      {std::nullopt, -5.0, true, false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    PlaybackEngine engine;
    // The sources are planted in the runtime because a real load would measure its own loudness,
    // and the cases need exact values.
    engine.runtime().with([&](PlaybackRuntime& r) {
      r.slot_a.source = with_loudness(c.a);
      r.slot_b.source = with_loudness(c.b);
    });
    engine.set_slot_volume(B, 0.5f);
    const PlaybackState state = engine.set_loudness_match_enabled(c.enabled);
    EXPECT_EQ(state.loudness_match_enabled, c.enabled);
    EXPECT_EQ(state.loudness_match_available, c.available);
    EXPECT_EQ(state.slots.a.loudness_match_gain_db, c.gain_a);
    EXPECT_EQ(state.slots.b.loudness_match_gain_db, c.gain_b);
    // Volume and match gain multiply: -5 dB is a factor of about 0.562, and volume 0.5 with -60 dB
    // gives 0.0005. The comparison is exact, so the factor has to be computed in double and
    // narrowed to float before it is multiplied by the volume.
    EXPECT_EQ(state.slots.a.effective_gain,
              1.0f * static_cast<float>(std::pow(10.0, c.gain_a / 20.0)));
    EXPECT_EQ(state.slots.b.effective_gain,
              0.5f * static_cast<float>(std::pow(10.0, c.gain_b / 20.0)));
  }
}

TEST(PlaybackEngine, PlayWithBothSlotsEmptyStillOpensTheStream) {
  Player player;
  const PlaybackState state = player.engine.play();
  EXPECT_EQ(state.status, PlaybackStatus::Empty);
  EXPECT_EQ(state.last_error, std::nullopt);
  // Play with nothing to play leaves the transport stopped, although the stream has been opened.
  EXPECT_EQ(stored_status(player.engine), PlaybackStatus::Stopped);
  EXPECT_EQ(player.output->streams_started(), 1);
  player.engine.play();
  EXPECT_EQ(player.output->streams_started(), 1) << "a second play keeps the open stream";

  // Play on a slot whose load failed shows the failure.
  player.engine.load_slot_error(A, "x.mp3",
                                pcm::PcmDecodeError(pcm::PcmDecodeError::Kind::Corrupted, "no"));
  // The player's last_error follows the active slot: it vanishes while B is selected and returns
  // with A, whose failure was kept.
  player.engine.select_slot(B);
  EXPECT_EQ(player.engine.state().last_error, std::nullopt);
  player.engine.select_slot(A);
  EXPECT_EQ(player.engine.play().last_error, "Audio file is corrupted: no");
}

TEST(PlaybackEngine, OutputFailuresChangeNothingAndTheNextPlayTriesAgain) {
  struct Case {
    FakeDeviceScript script;
    const char* text;
  };
  // Takes the default script and applies one change, so each case has a single cause of failure.
  const auto scripted = [](auto change) {
    FakeDeviceScript script;
    change(script);
    return script;
  };
  // The cases follow the order in which play opens a stream: find the device, read its config,
  // check the sample format, build, start. Each step has its own message.
  const Case cases[] = {
      {scripted([](FakeDeviceScript& s) { s.has_device = false; }),
       "No default output audio device is available."},
      {scripted([](FakeDeviceScript& s) { s.config_failure = "device busy"; }),
       "Could not read default output config: device busy"},
      {scripted([](FakeDeviceScript& s) { s.config.format = SampleFormat::I24; }),
       "Unsupported output sample format: i24"},
      {scripted([](FakeDeviceScript& s) { s.build_failure = "invalid rate"; }),
       "Could not create output stream: invalid rate"},
      {scripted([](FakeDeviceScript& s) { s.start_failure = "device gone"; }),
       "Could not start output stream: device gone"},
  };
  for (const Case& c : cases) {
    Player player;
    player.output->set_script(c.script);
    player.engine.load_slot(A, second("/a.wav"));
    // Taken after the load, so the comparison below shows that a refused play leaves slots,
    // playhead, status and errors untouched. The failure goes to the caller as an exception and is
    // not stored in the state.
    const std::string before = state_json(player.engine);
    try {
      player.engine.play();
      ADD_FAILURE() << "play succeeded; expected " << c.text;
    } catch (const PlaybackError& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
    EXPECT_EQ(state_json(player.engine), before) << c.text;
    EXPECT_FALSE(player.output->streaming());

    player.output->set_script({});
    EXPECT_EQ(player.engine.play().status, PlaybackStatus::Playing) << c.text;
    // The fake counts successful starts only, so the failed attempt does not show in this number.
    EXPECT_EQ(player.output->streams_started(), 1);
  }

  PlaybackEngine silent;  // made without any sound system
  // The inner catch checks the text and throws again, so EXPECT_THROW still sees the exception.
  // Without the rethrow the outer check would fail, and with the inner check alone a play that
  // succeeded would go unnoticed.
  EXPECT_THROW(
      {
        try {
          silent.play();
        } catch (const PlaybackError& error) {
          EXPECT_STREQ(error.what(), "No default output audio device is available.");
          throw;
        }
      },
      PlaybackError);
}

TEST(PlaybackEngine, TakesTheDeviceShapeForRendering) {
  Player player;
  FakeDeviceScript script;
  script.config = {44100, 6, SampleFormat::I16};
  player.output->set_script(script);
  player.engine.load_slot(A, sine("/a.wav", 44100, 1, 4410, 0.5));
  player.engine.play();
  player.engine.runtime().with([](PlaybackRuntime& r) {
    EXPECT_EQ(r.output_sample_rate, 44100u);
    EXPECT_EQ(r.output_channels, 6u);
  });
  const auto out = player.output->pump<std::int16_t>(6 * 10);
  // Samples 6 to 11 are the second frame, so this compares its first and last channels.
  EXPECT_EQ(out[6], out[11]) << "a mono file sounds in all six channels";
  // File and device both run at 44100 Hz, so 10 output frames move the playhead by exactly 10 file
  // frames.
  EXPECT_EQ(player.engine.state().slots.a.position_seconds, 10.0 / 44100.0);
}

TEST(PlaybackEngine, OpensTheStreamAtTheFilesOwnRateWhenTheDeviceTakesIt) {
  struct Case {
    const char* name;
    std::uint32_t rate_a;
    std::uint32_t rate_b;  // 0: slot b empty
    std::vector<std::uint32_t> other_rates;
    std::uint32_t expected;
  };
  // The stream leaves the device's default of 48000 Hz only when the loaded slots agree on a rate
  // and the device accepts it. With 44100 in A and 96000 in B the default is kept although the
  // device takes both, since one stream serves both slots.
  const Case cases[] = {
      {"both 44.1 kHz", 44100, 44100, {44100}, 44100},
      {"only a, 44.1 kHz", 44100, 0, {44100, 96000}, 44100},
      {"the device does not take it", 44100, 44100, {96000}, 48000},
      {"the slots differ", 44100, 96000, {44100, 96000}, 48000},
  };
  for (const Case& c : cases) {
    Player player;
    FakeDeviceScript script;
    script.other_rates = c.other_rates;
    player.output->set_script(script);
    player.engine.load_slot(A, sine("/a.wav", c.rate_a, 2, 4410));
    if (c.rate_b != 0) {
      player.engine.load_slot(B, sine("/b.wav", c.rate_b, 2, 4410));
    }
    player.engine.play();
    EXPECT_EQ(player.output->stream_rate(), c.expected) << c.name;
    player.engine.runtime().with([&](PlaybackRuntime& r) {
      EXPECT_EQ(r.output_sample_rate, c.expected) << c.name;
      // A slot has a resampler exactly when its file's rate differs from the stream's; at equal
      // rates the samples need no conversion.
      EXPECT_EQ(static_cast<bool>(r.slot_a.resampler), c.rate_a != c.expected) << c.name;
    });
    EXPECT_NE(player.output->pump<float>(8), std::vector<float>(8, 0.0f)) << c.name;
  }
}

TEST(PlaybackEngine, AStreamErrorPausesAndTheNextPlayOpensAFreshStream) {
  Player player;
  player.engine.load_slot(A, second("/a.wav"));
  player.engine.play();
  player.output->pump<float>(2 * 4800);
  player.output->report_error("device unplugged");
  // The engine cannot destroy the stream within the error callback, because the fake holds the
  // mutex that the stream's destructor also takes. Pausing and closing may therefore come a little
  // later, so both are polled for.
  ASSERT_TRUE(
      testing::eventually([&] { return player.engine.state().status == PlaybackStatus::Paused; }));
  PlaybackState state = player.engine.state();
  EXPECT_EQ(state.last_error, "Output stream error: device unplugged");
  EXPECT_EQ(state.slots.a.last_error, "Output stream error: device unplugged");
  EXPECT_EQ(state.slots.a.position_seconds, 0.1) << "the playhead holds where the sound stopped";
  EXPECT_TRUE(testing::eventually([&] { return !player.output->streaming(); }))
      << "a stream that failed for good is closed";

  state = player.engine.play();
  EXPECT_EQ(state.status, PlaybackStatus::Playing);
  EXPECT_EQ(state.last_error, std::nullopt);
  EXPECT_EQ(state.slots.a.last_error, std::nullopt);
  // The second start proves that play did not reuse the failed stream. Play also cleared the error
  // from the player and from the slot.
  EXPECT_EQ(player.output->streams_started(), 2);
  EXPECT_NE(player.output->pump<float>(4), std::vector<float>(4, 0.0f));
}

// A sound server that goes away often leaves its stream open and silent: the output layer
// says nothing, the stream just stops asking for audio.
TEST(PlaybackEngine, AStreamThatStopsAskingForAudioIsClosedAndReplacedOnPlay) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    bool stop_first;  // lost within the idle grace after stop rather than while playing
    PlaybackStatus status;
    std::optional<std::string> error;
  };
  const std::string lost = "Output stream error: the sound server or device stopped taking audio.";
  const Case cases[] = {
      {"while playing", false, PlaybackStatus::Paused, lost},
      {"within the grace after stop", true, PlaybackStatus::Stopped, std::nullopt},
  };
  for (const Case& c : cases) {
    // The engine reads time from this clock, so the test can pass seconds of silence quickly and a
    // slow machine does not make a healthy stream look lost.
    testing::ManualClock clock;
    auto output = std::make_shared<FakeOutput>();
    PlaybackEngine engine(output, PlaybackEngine::kStreamIdleGrace, clock.clock());
    engine.load_slot(A, second("/a.wav"));
    engine.play();
    // Asking now and then keeps the stream, however long it plays.
    for (int i = 0; i < 8; ++i) {
      output->pump<float>(2 * 480);
      clock.advance(500ms);
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(engine.state().status, PlaybackStatus::Playing) << c.name;
    EXPECT_TRUE(output->streaming()) << c.name;
    const double held = engine.state().slots.a.position_seconds;
    if (c.stop_first) {
      engine.stop();
    }

    // The stream stops asking: the watch notices once the limit has passed since it last saw
    // it ask, whenever it happens to look.
    EXPECT_TRUE(testing::eventually([&] {
      // Time moves on with each poll, so the silence grows until the watch notices it, however the
      // two threads happen to interleave.
      clock.advance(50ms);
      return !output->streaming();
    })) << c.name;
    // Losing the stream while playing pauses and records the error. After stop nothing was being
    // heard, so the stream is closed without an error and the status stays Stopped.
    const PlaybackState state = engine.state();
    EXPECT_EQ(state.status, c.status) << c.name;
    EXPECT_EQ(state.last_error, c.error) << c.name;
    EXPECT_EQ(state.slots.a.last_error, c.error) << c.name;
    // Stop has rewound the playhead in the other case, so the held position of 8 * 480 frames,
    // 0.08 s, can be compared only here.
    if (!c.stop_first) {
      EXPECT_EQ(state.slots.a.position_seconds, held) << c.name;
    }

    const PlaybackState resumed = engine.play();
    EXPECT_EQ(resumed.status, PlaybackStatus::Playing) << c.name;
    EXPECT_EQ(resumed.last_error, std::nullopt) << c.name;
    EXPECT_EQ(output->streams_started(), 2) << c.name;
    EXPECT_NE(output->pump<float>(4), std::vector<float>(4, 0.0f)) << c.name << ": sounds again";
  }
}

// Play may come before the watch has looked: a stream silent for the limit is not kept.
TEST(PlaybackEngine, PlayReplacesAStreamThatWentSilentWhileNothingPlayed) {
  using namespace std::chrono_literals;
  testing::ManualClock clock;
  auto output = std::make_shared<FakeOutput>();
  PlaybackEngine engine(output, PlaybackEngine::kStreamIdleGrace, clock.clock());
  engine.load_slot(A, second("/a.wav"));
  engine.play();
  engine.pause();
  // The stream has not been pumped since it was started, and this jump takes it past the silence
  // limit. Play follows at once, so it has to check the stream's age itself and not rely on the
  // watch having closed it.
  clock.advance(1500ms);
  EXPECT_EQ(engine.play().status, PlaybackStatus::Playing);
  EXPECT_TRUE(output->streaming());
  EXPECT_EQ(output->streams_started(), 2);
}

TEST(PlaybackEngine, ClosesTheStreamWhenNothingHasPlayedForTheGraceAndReopensOnPlay) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::function<void(PlaybackEngine&, FakeOutput&)> silence;
  };
  // Each row is a different way for the sound to end. The end of the file needs 48001 frames, one
  // more than the file holds, because the engine stops when it is asked for a frame past the last.
  const Case cases[] = {
      {"stop", [](PlaybackEngine& e, FakeOutput&) { e.stop(); }},
      {"pause", [](PlaybackEngine& e, FakeOutput&) { e.pause(); }},
      {"the end of the file", [](PlaybackEngine&, FakeOutput& o) { o.pump<float>(2 * 48001); }},
      {"selecting an empty slot", [](PlaybackEngine& e, FakeOutput&) { e.select_slot(B); }},
      {"a stream error", [](PlaybackEngine&, FakeOutput& o) { o.report_error("gone"); }},
  };
  for (const Case& c : cases) {
    auto output = std::make_shared<FakeOutput>();
    // This test runs on real time, with a grace short enough to wait for.
    PlaybackEngine engine(output, 100ms);
    engine.load_slot(A, second("/a.wav"));
    engine.play();
    // Three times the grace passes while playing, which shows that the grace counts only time in
    // which nothing plays. No pump happens here, so the wait also has to stay below the limit at
    // which a silent stream is taken for lost.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(output->streaming()) << c.name << ": kept while playing";

    c.silence(engine, *output);
    EXPECT_TRUE(testing::eventually([&] { return !output->streaming(); })) << c.name;

    // One case left the empty slot B selected, and play would have nothing to sound there. For the
    // others A is already active.
    engine.select_slot(A);
    EXPECT_EQ(engine.play().status, PlaybackStatus::Playing) << c.name;
    EXPECT_EQ(output->streams_started(), 2) << c.name;
    EXPECT_NE(output->pump<float>(4), std::vector<float>(4, 0.0f)) << c.name << ": sounds again";
  }

  // Within the grace a replay keeps the open stream.
  Player player;
  player.engine.load_slot(A, second("/a.wav"));
  player.engine.play();
  player.engine.pause();
  player.engine.play();
  player.engine.stop();
  player.engine.play();
  // One start for three plays: neither pause nor stop closes the stream at once.
  EXPECT_EQ(player.output->streams_started(), 1);
}

TEST(PlaybackEngine, APoisonedLockRefusesEveryOperationAndSilencesTheOutput) {
  Player player;
  player.engine.load_slot(A, second("/a.wav"));
  player.engine.play();
  // An exception that leaves the function run under the lock poisons the runtime, as the change it
  // was making may be half done. The caller still gets the original exception; the refusals begin
  // with the next operation.
  EXPECT_THROW(player.engine.runtime().with(
                   [](PlaybackRuntime&) -> int { throw std::logic_error("fault under the lock"); }),
               std::logic_error);

  // Reading the state is refused just like changing it, so a half-changed runtime is never
  // reported. Loading is tried on the other slot, since the poison belongs to the whole runtime
  // and not to one slot.
  const std::function<void()> operations[] = {
      [&] { player.engine.state(); },
      [&] { player.engine.play(); },
      [&] { player.engine.seek(0.0); },
      [&] { player.engine.set_slot_volume(B, 1.0f); },
      [&] { player.engine.load_slot(B, second("/b.wav")); },
  };
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "an operation succeeded on a poisoned lock";
    } catch (const PlaybackError& error) {
      EXPECT_STREQ(error.what(), "Playback runtime lock is poisoned.");
    }
  }
  // The sound thread has nobody to throw to, so the render callback answers a poisoned lock with
  // zeros. The fake fills the buffer with 123 beforehand, so these zeros were really written.
  EXPECT_EQ(player.output->pump<float>(4), std::vector<float>(4, 0.0f));
}

}  // namespace
}  // namespace quenbar::audio::playback
