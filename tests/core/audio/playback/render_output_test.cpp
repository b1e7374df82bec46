/*
 * Drives the output rendering functions without a sound device and compares the buffers they fill
 * with values worked out by hand. A test puts samples, a device shape and a status into a
 * SharedRuntime, renders one or more buffers, then reads back the playhead and status that
 * rendering left there. Buffers hold interleaved samples, while the playhead counts source frames
 * and may be fractional. The earlier tests play without a resampler, so samples between frames are
 * interpolated linearly. The later ones prepare resamplers first and judge the converted tone by
 * its level, its purity and its timing.
 */
#include "core/audio/playback/render_output.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <thread>
#include <vector>

namespace quenbar::audio::playback {
namespace {

// The samples are interleaved, so their number should be a multiple of `channels`. Without `lufs`
// the source carries no loudness.
std::shared_ptr<const PlaybackSource> source(std::uint32_t rate, std::uint16_t channels,
                                             std::vector<float> samples,
                                             std::optional<double> lufs = std::nullopt) {
  auto out = std::make_shared<PlaybackSource>();
  out->sample_rate = rate;
  out->channels = channels;
  out->samples = std::move(samples);
  out->integrated_lufs = lufs;
  return out;
}

// A player with slot a loaded and playing on a device of the given shape.
void play_on_device(SharedRuntime& shared, std::shared_ptr<const PlaybackSource> loaded,
                    std::size_t device_channels, std::uint32_t device_rate, float volume = 1.0f) {
  // The playhead is left where it was and no resampler is prepared. A second call on the same
  // runtime therefore needs position_frames set by hand, and a test of rate conversion goes
  // through play_converted.
  shared.with([&](PlaybackRuntime& r) {
    r.slot_a.source = std::move(loaded);
    r.slot_a.volume = volume;
    r.output_channels = device_channels;
    r.output_sample_rate = device_rate;
    r.status = PlaybackStatus::Playing;
  });
}

// Takes a count of samples, not frames: 20 samples are ten stereo frames. The 9.0 filling lies
// outside the limited range, so a sample the renderer leaves unwritten shows up in the comparison.
std::vector<float> render_f32(SharedRuntime& shared, std::size_t samples) {
  std::vector<float> out(samples, 9.0f);
  render_output_f32(shared, out);
  return out;
}

// Reads slot a even when slot b is the active one.
double position(SharedRuntime& shared) {
  return shared.with([](PlaybackRuntime& r) { return r.slot_a.position_frames; });
}

PlaybackStatus status(SharedRuntime& shared) {
  return shared.with([](PlaybackRuntime& r) { return r.status; });
}

TEST(RenderOutput, StepsThePlayheadBySourceRateOverDeviceRate) {
  struct Case {
    std::uint32_t source_rate;
    std::uint32_t device_rate;
  };
  for (const Case c : {Case{44100, 48000}, Case{48000, 44100}, Case{48000, 48000}}) {
    SharedRuntime shared;
    play_on_device(shared, source(c.source_rate, 1, std::vector<float>(1000, 0.25f)), 2,
                   c.device_rate);
    // Ten output frames move the playhead by 9.1875 source frames for 44100 on 48000, and by about
    // 10.884 the other way. Both stay far from the end at 1000, where the playhead would be held.
    render_f32(shared, 2 * 10);
    const double step = static_cast<double>(c.source_rate) / c.device_rate;
    EXPECT_NEAR(position(shared), 10 * step, 1e-12) << c.source_rate << " -> " << c.device_rate;
  }
  EXPECT_DOUBLE_EQ(44100.0 / 48000.0, 0.91875);
}

TEST(RenderOutput, InterpolatesTowardsTheLastFrameThenStopsExactlyAtTheEnd) {
  SharedRuntime shared;
  // Four frames played at half speed: two output frames per source frame.
  play_on_device(shared, source(1000, 1, {0.1f, 0.2f, 0.3f, 0.4f}), 1, 2000);
  const std::vector<float> out = render_f32(shared, 12);
  // The playhead moves by 0.5, so output frame 1 lies midway between 0.1 and 0.2. At 3.5 there is
  // no following frame to blend with, and the last one is held at 0.4. After eight output frames
  // the playhead reaches 4.0 and the rest of the buffer is silence.
  const std::vector<float> expected = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f,
                                       0.4f, 0.4f,  0.0f, 0.0f,  0.0f, 0.0f};
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], expected[i], 1e-6f) << "output frame " << i;
  }
  EXPECT_EQ(position(shared), 4.0) << "the playhead rests exactly at the frame count";
  EXPECT_EQ(status(shared), PlaybackStatus::Stopped);
}

// Device channels beyond the source's repeat its last channel, and surplus source channels are
// dropped rather than mixed in.
TEST(RenderOutput, MapsSourceChannelsOntoDeviceChannels) {
  struct Case {
    const char* name;
    std::uint16_t source_channels;
    std::vector<float> frame;
    std::size_t device_channels;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"mono on stereo", 1, {0.5f}, 2, {0.5f, 0.5f}},
      {"stereo on six", 2, {0.1f, 0.2f}, 6, {0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
      {"six on stereo", 6, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2, {0.1f, 0.2f}},
      {"stereo on mono", 2, {0.1f, 0.2f}, 1, {0.1f}},
  };
  for (const Case& c : cases) {
    SharedRuntime shared;
    std::vector<float> samples;
    // Equal frames keep the result independent of interpolation, so only the channel mapping can
    // change a value.
    for (int frame = 0; frame < 4; ++frame) {
      samples.insert(samples.end(), c.frame.begin(), c.frame.end());
    }
    play_on_device(shared, source(48000, c.source_channels, samples), c.device_channels, 48000);
    EXPECT_EQ(render_f32(shared, c.device_channels), c.expected) << c.name;
  }
}

TEST(RenderOutput, AnOddBufferEndsWithAShortChunkOfChannelZero) {
  SharedRuntime shared;
  play_on_device(shared, source(48000, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), 2, 48000);
  // Five samples are two stereo frames and a lone left sample. That short chunk still moves the
  // playhead by a whole frame, so 0.6 is skipped and the position is 3, not 2.5.
  EXPECT_EQ(render_f32(shared, 5), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_EQ(position(shared), 3.0);
}

TEST(RenderOutput, AppliesVolumeAndMatchGainThenLimits) {
  SharedRuntime shared;
  play_on_device(shared, source(48000, 1, {0.8f, -0.8f, 0.5f}), 1, 48000, 1.5f);
  // The limit comes after the gain: 0.8 * 1.5 = 1.2 is cut to 1.0, while 0.5 * 1.5 = 0.75 passes
  // unchanged.
  EXPECT_EQ(render_f32(shared, 3), (std::vector<float>{1.0f, -1.0f, 0.75f}));

  // Slot a is 5 dB louder than slot b: with matching on it is turned down by 5 dB.
  SharedRuntime matched;
  play_on_device(matched, source(48000, 1, {0.5f, 0.5f}, -9.0), 1, 48000);
  matched.with([](PlaybackRuntime& r) {
    // Slot b isn't played here; its loudness alone sets the level that slot a is matched to.
    r.slot_b.source = source(48000, 1, {0.1f}, -14.0);
    r.loudness_match_enabled = true;
  });
  // About 0.5623, so the 0.5 sample comes out near 0.281.
  const float cut = static_cast<float>(std::pow(10.0, -5.0 / 20.0));
  EXPECT_FLOAT_EQ(render_f32(matched, 1)[0], 0.5f * cut);
  // Switching matching off counts from the very next buffer, with no fade between the two gains.
  matched.with([](PlaybackRuntime& r) { r.loudness_match_enabled = false; });
  EXPECT_FLOAT_EQ(render_f32(matched, 1)[0], 0.5f);
}

TEST(RenderOutput, ConvertsToEachDeviceFormat) {
  SharedRuntime shared;
  play_on_device(shared, source(48000, 1, {-1.0f, 1.0f, 0.0f, 0.5f, -0.5f}), 1, 48000);
  std::vector<std::int16_t> i16(5);
  render_output_i16(shared, i16);
  // The scale is 32767 on both sides and fractions are cut towards zero: 0.5 gives 16383.5, stored
  // as 16383, and -0.5 gives -16383.
  EXPECT_EQ(i16, (std::vector<std::int16_t>{-32767, 32767, 0, 16383, -16383}));

  play_on_device(shared, source(48000, 1, {-1.0f, 1.0f, 0.0f, 0.5f}), 1, 48000);
  // The render before left the playhead at the end of its five frames, beyond this shorter source,
  // so it has to be rewound.
  shared.with([](PlaybackRuntime& r) { r.slot_a.position_frames = 0.0; });
  std::vector<std::uint16_t> u16(4);
  render_output_u16(shared, u16);
  // The values fit (x + 1) / 2 * 65535 rounded to nearest: 0.0 gives 32767.5, stored as 32768, and
  // 0.5 gives 49151.25, stored as 49151.
  EXPECT_EQ(u16, (std::vector<std::uint16_t>{0, 65535, 32768, 49151}));

  play_on_device(shared, source(48000, 1, {0.1f}), 1, 48000);
  shared.with([](PlaybackRuntime& r) { r.slot_a.position_frames = 0.0; });
  std::vector<double> f64(1);
  render_output_f64(shared, f64);
  // The sample is a float widened to double, so it equals 0.1f and not the double 0.1.
  EXPECT_EQ(f64[0], static_cast<double>(0.1f));
}

TEST(RenderOutput, WritesSilenceAndHoldsThePlayheadUnlessPlaying) {
  for (const PlaybackStatus held : {PlaybackStatus::Paused, PlaybackStatus::Stopped}) {
    SharedRuntime shared;
    play_on_device(shared, source(48000, 1, std::vector<float>(100, 0.5f)), 2, 48000);
    shared.with([held](PlaybackRuntime& r) {
      // A position other than zero shows that neither state rewinds the playhead during rendering.
      r.slot_a.position_frames = 7.0;
      r.status = held;
    });
    EXPECT_EQ(render_f32(shared, 8), std::vector<float>(8, 0.0f));
    std::vector<std::uint16_t> u16(4);
    render_output_u16(shared, u16);
    EXPECT_EQ(u16, std::vector<std::uint16_t>(4, 32768)) << "unsigned silence is the midpoint";
    // Filled with 5 because a buffer of zeros would pass even if nothing were written.
    std::vector<std::int16_t> i16(4, 5);
    render_output_i16(shared, i16);
    EXPECT_EQ(i16, std::vector<std::int16_t>(4, 0));
    EXPECT_EQ(position(shared), 7.0);
    EXPECT_EQ(status(shared), held);
  }
}

TEST(RenderOutput, IsSilentWhileTheLockIsBusyOrALoadMeasures) {
  SharedRuntime shared;
  play_on_device(shared, source(48000, 1, std::vector<float>(100, 0.5f)), 1, 48000);

  // A count above zero silences the output and holds the playhead although the status is still
  // Playing.
  shared.with([](PlaybackRuntime& r) { r.loads_measuring = 1; });
  EXPECT_EQ(render_f32(shared, 4), std::vector<float>(4, 0.0f));
  EXPECT_EQ(position(shared), 0.0);
  shared.with([](PlaybackRuntime& r) { r.loads_measuring = 0; });

  // A command holds the lock on another thread while the sound thread asks for a buffer.
  std::atomic<bool> held = false;
  std::atomic<bool> rendered = false;
  // The holder stays inside with() until the render has returned. A renderer that waited for the
  // lock would hang this test, since `rendered` is set only afterwards.
  std::thread holder([&] {
    shared.with([&](PlaybackRuntime&) {
      held = true;
      while (!rendered) {
        std::this_thread::yield();
      }
    });
  });
  // Without this wait the render could run before the lock is taken and produce sound.
  while (!held) {
    std::this_thread::yield();
  }
  const std::vector<float> while_busy = render_f32(shared, 4);
  rendered = true;
  // Joined before position() is called, which needs the lock itself.
  holder.join();
  EXPECT_EQ(while_busy, std::vector<float>(4, 0.0f));
  EXPECT_EQ(position(shared), 0.0);
  EXPECT_EQ(render_f32(shared, 1), std::vector<float>{0.5f}) << "and plays once the lock is free";
}

}  // namespace
}  // namespace quenbar::audio::playback

namespace quenbar::audio::playback {
namespace {

// A sine file of the given rate, `channels` alike.
std::shared_ptr<const PlaybackSource> sine_source(std::uint32_t rate, std::uint16_t channels,
                                                  std::size_t frames, double hz,
                                                  double amplitude = 0.5) {
  std::vector<float> samples;
  samples.reserve(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    samples.insert(samples.end(), channels,
                   static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * t)));
  }
  return source(rate, channels, std::move(samples));
}

// Slot a (and b, when given) loaded with their resamplers, playing on a device of this rate.
void play_converted(SharedRuntime& shared, std::shared_ptr<const PlaybackSource> a,
                    std::uint32_t device_rate, std::size_t device_channels = 2,
                    std::shared_ptr<const PlaybackSource> b = nullptr) {
  play_on_device(shared, std::move(a), device_channels, device_rate);
  // prepare_resamplers is given only `dropped`, so the device rate and both sources must already
  // be in the runtime when it runs.
  shared.with([&](PlaybackRuntime& r) {
    r.slot_b.source = std::move(b);
    std::vector<std::unique_ptr<Resampler>> dropped;
    r.prepare_resamplers(dropped);
    // A failed ASSERT leaves only this lambda; the calling test records the failure and carries
    // on.
    ASSERT_TRUE(r.slot_a.resampler);
  });
}

// Fits a sine of the known frequency to the samples (least squares) and gives its level
// change against `amplitude` and the power of everything else against it, both in dB.
struct Fit {
  // 0 means the level is kept, and about -6 means it is halved.
  double level_db;
  double rest_dbc;
};
// Solves x = a * sin + b * cos through the 2x2 normal equations. Fitting both parts lets the tone
// start at any phase, so a delay or a cut-out middle section doesn't affect the level, which is
// hypot(a, b).
Fit fit_sine(const std::vector<double>& x, double hz, double rate, double amplitude) {
  double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
    const double s = std::sin(phase);
    const double c = std::cos(phase);
    ss += s * s;
    sc += s * c;
    cc += c * c;
    xs += x[i] * s;
    xc += x[i] * c;
  }
  // Zero for empty input or when the sine vanishes at every sample, such as at half the rate; the
  // divisions below need a frequency strictly between zero and that.
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det;
  const double b = (xc * ss - xs * sc) / det;
  double rest = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
    const double e = x[i] - (a * std::sin(phase) + b * std::cos(phase));
    rest += e * e;
  }
  const double level = std::hypot(a, b);
  // A sine's mean power is half its squared level. Multiplying by the sample count makes it a sum
  // like `rest`, so the ratio doesn't depend on the length.
  const double tone_power = level * level / 2.0 * static_cast<double>(x.size());
  return {20.0 * std::log10(level / amplitude), 10.0 * std::log10(rest / tone_power)};
}

TEST(RenderOutput, ConvertsRatesWithoutLosingTrebleOrAddingAliases) {
  struct Case {
    std::uint32_t from;
    std::uint32_t to;
  };
  for (const Case c : {Case{44100, 48000}, Case{48000, 44100}}) {
    SharedRuntime shared;
    play_converted(shared, sine_source(c.from, 2, c.from, 15000.0), c.to);
    std::vector<double> left;
    // 40 buffers are 40960 output frames and use up 37632 source frames at 44100, or about 44582
    // at 48000. Both are under the one second loaded, so the tone never ends. Joins between
    // buffers fall inside the measured part, so a break there would raise `rest_dbc`.
    for (int buffer = 0; buffer < 40; ++buffer) {
      const std::vector<float> out = render_f32(shared, 2 * 1024);
      for (std::size_t f = 0; f < 1024; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        left.push_back(static_cast<double>(out[2 * f]));
      }
    }
    // The first and last moments hold the filter's run-in; the middle is the steady tone.
    const std::vector<double> middle(left.begin() + 4096, left.begin() + 36864);
    // The middle holds 32768 frames. Linear interpolation would fail here: it lowers a 15 kHz tone
    // at 44100 by more than 3 dB and leaves an image at 29100 Hz, which folds to 18900 Hz at
    // 48000.
    const Fit fit = fit_sine(middle, 15000.0, c.to, 0.5);
    EXPECT_LT(std::abs(fit.level_db), 0.1) << c.from << " -> " << c.to;
    EXPECT_LT(fit.rest_dbc, -90.0) << c.from << " -> " << c.to;
    EXPECT_NEAR(position(shared), 40.0 * 1024 * c.from / c.to, 1e-6);
  }
}

TEST(RenderOutput, AConvertedSlotStartsCleanWhereItWasSentAfterASeekOrASwitch) {
  struct Case {
    const char* how;
    PlaybackSlotId slot;
    double amplitude;  // of the slot that plays after the move
  };
  // The slots hold the tone at different levels, so samples of the wrong one would show.
  for (const Case c :
       {Case{"seek", PlaybackSlotId::A, 0.25}, Case{"switch", PlaybackSlotId::B, 0.5}}) {
    SharedRuntime shared;
    play_converted(shared, sine_source(44100, 1, 44100, 1000.0, 0.25), 48000, 1,
                   sine_source(44100, 1, 44100, 1000.0, 0.5));
    render_f32(shared, 4096);  // slot a plays for a while
    const double target = 22050.0;
    // Only the runtime's fields change and the resampler isn't told, so the next render has to
    // notice the jump by itself and drop the samples it gathered before.
    shared.with([&](PlaybackRuntime& r) {
      r.active_slot = c.slot;
      r.active().position_frames = target;
    });
    const std::vector<float> out = render_f32(shared, 256);
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Output frame 0 must already be source frame 22050 and frame 1 source frame 22050.91875, so
      // neither a run-in nor a filter delay may be heard after the move.
      const double frame = target + static_cast<double>(i) * 44100.0 / 48000.0;
      const double ideal =
          c.amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * frame / 44100.0);
      ASSERT_NEAR(out[i], ideal, 1e-4) << c.how << ", output frame " << i;
    }
  }
}

TEST(RenderOutput, AConvertedSlotStopsExactlyAtTheEndAfterItsLastFrames) {
  SharedRuntime shared;
  const std::size_t frames = 1000;
  play_converted(shared, sine_source(44100, 2, frames, 1000.0), 48000);
  // The playhead steps by 44100 / 48000 per output frame; the first step at or past the end
  // stops, as without conversion.
  std::size_t expected = 0;
  // Counts 1089 frames: the last one starts at 1088 * 0.91875 = 999.6, and the next would start at
  // about 1000.5.
  for (double p = 0.0; p < static_cast<double>(frames); p += 44100.0 / 48000.0) {
    ++expected;
  }
  const std::vector<float> out = render_f32(shared, 2 * 2048);
  // Ten frames before the end the filter is short of following samples, yet it must not fall
  // silent early.
  EXPECT_NE(out[2 * (expected - 10)], 0.0f) << "the last frames still sound";
  for (std::size_t i = 2 * expected; i < out.size(); ++i) {
    ASSERT_EQ(out[i], 0.0f) << "sample " << i << " after the end";
  }
  // The last step overshoots to about 1000.5, and the playhead is set back to the frame count.
  EXPECT_EQ(position(shared), static_cast<double>(frames));
  EXPECT_EQ(status(shared), PlaybackStatus::Stopped);
}

}  // namespace
}  // namespace quenbar::audio::playback
