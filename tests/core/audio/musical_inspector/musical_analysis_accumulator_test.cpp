/*
 * Checks the accumulator that takes in sound frame by frame and gathers what the musical measures
 * need. Each frame is mixed to one mono value, which goes to the head and tail buffers and, for
 * the first 180 seconds, to overlapping FFT frames that yield energy, flux, onset strength and
 * chroma. The tests push signals with known properties, read the getters, and in some cases call
 * finish() for the combined result. Most run at 8000 Hz, where an FFT frame is 2048 samples and
 * the hop 320, so the counts can be worked out by hand.
 */
#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/audio/musical_inspector/frequency_bands.hpp"
#include "core/audio/musical_inspector/test_signals.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

void push_mono(MusicalAnalysisAccumulator& accumulator, const std::vector<double>& samples) {
  for (const double sample : samples) {
    // The span points at the loop's own variable, so it is valid only during this call.
    accumulator.push_frame(std::span<const double>(&sample, 1));
  }
}

TEST(MusicalAnalysisAccumulator, SizesFollowTheSampleRate) {
  struct Case {
    std::uint32_t rate;
    std::size_t fft_size;
    std::size_t hop;
  };
  // The hop is 40 ms, or rate / 25: 44100 gives 1764. It is held to half the FFT size, so 384000
  // gives 8192 rather than 15360, and to at least 1, so a rate of 0 still yields a usable step.
  const Case cases[] = {
      {8000, 2048, 320},     {22050, 2048, 882},    {32000, 4096, 1280},
      {44100, 4096, 1764},   {48000, 4096, 1920},   {96000, 8192, 3840},
      {192000, 16384, 7680}, {384000, 16384, 8192}, {0, 2048, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const MusicalAnalysisAccumulator accumulator(c.rate, 2);
    EXPECT_EQ(accumulator.fft_size(), c.fft_size);
    EXPECT_EQ(accumulator.hop_size(), c.hop);
    EXPECT_EQ(accumulator.max_analysis_frames(), static_cast<std::uint64_t>(c.rate) * 180U);
  }
}

TEST(MusicalAnalysisAccumulator, MixesClampedChannelsAndIgnoresFramesOfTheWrongLength) {
  MusicalAnalysisAccumulator accumulator(44100, 2);
  accumulator.push_frame(std::vector<double>{1.5, -0.2});
  accumulator.push_frame(std::vector<double>{0.1, 0.2, 0.3});
  accumulator.push_frame(std::vector<double>{});
  accumulator.push_frame(std::vector<double>{-3.0, -0.5});
  // A NaN sample counts as silence rather than poisoning every later value.
  accumulator.push_frame(std::vector<double>{std::numeric_limits<double>::quiet_NaN(), 0.5});
  // Of the five pushes, those with three values and with none do not match the two channels and
  // leave no trace, not even in the count.
  EXPECT_EQ(accumulator.frames_seen(), 3U);
  ASSERT_EQ(accumulator.head_samples().size(), 3U);
  // Clamping comes before mixing: 1.5 becomes 1, and (1 - 0.2) / 2 = 0.4, where the raw values
  // would give 0.65. Likewise -3 becomes -1, and (-1 - 0.5) / 2 = -0.75.
  EXPECT_DOUBLE_EQ(accumulator.head_samples()[0], 0.4);
  EXPECT_DOUBLE_EQ(accumulator.head_samples()[1], -0.75);
  EXPECT_DOUBLE_EQ(accumulator.head_samples()[2], 0.25);
  // With fewer than 256 samples, both buffers hold the entire signal.
  EXPECT_EQ(accumulator.tail_samples(), accumulator.head_samples());
}

TEST(MusicalAnalysisAccumulator, KeepsTheFirstAndLast256MonoSamples) {
  MusicalAnalysisAccumulator accumulator(8000, 1);
  std::vector<double> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    // Every value is different, so a buffer shifted by one sample would not compare equal. The
    // tail should run from 0.744 to 0.999.
    ramp[i] = static_cast<double>(i) / 1000.0;
  }
  push_mono(accumulator, ramp);
  EXPECT_EQ(accumulator.head_samples(), std::vector<double>(ramp.begin(), ramp.begin() + 256));
  EXPECT_EQ(accumulator.tail_samples(), std::vector<double>(ramp.end() - 256, ramp.end()));
}

TEST(MusicalAnalysisAccumulator, CutsFftFramesEveryHopOnceTheFirstIsFull) {
  struct Case {
    const char* name;
    std::size_t frames;
    std::size_t energies;
    std::size_t flux;
  };
  // 8000 Hz: N 2048, hop 320.
  const Case cases[] = {
      {"shorter than N", 2047, 0, 0},
      {"exactly N", 2048, 1, 0},
      {"one hop more", 2048 + 320, 2, 1},
      {"one sample short of the third", 2048 + 639, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MusicalAnalysisAccumulator accumulator(8000, 1);
    // The extra 1e-9 s is a tiny part of a sample. It keeps rounding in the division from leaving
    // the length just short of the wanted count, which the next check confirms.
    push_mono(accumulator,
              test_signals::sine(440.0, 0.5, static_cast<double>(c.frames) / 8000.0 + 1e-9, 8000));
    EXPECT_EQ(accumulator.frames_seen(), c.frames);
    EXPECT_EQ(accumulator.frame_energies().size(), c.energies);
    EXPECT_EQ(accumulator.spectral_flux().size(), c.flux);
    EXPECT_EQ(accumulator.onset_strength().size(), c.flux);
    // A tone adds chroma in every frame, so the counts match here; frames of silence are not
    // counted.
    EXPECT_EQ(accumulator.chroma_frames(), c.energies);
  }
}

TEST(MusicalAnalysisAccumulator, MeasuresFrameEnergyAndChromaOfATone) {
  MusicalAnalysisAccumulator accumulator(8000, 1);
  push_mono(accumulator, test_signals::sine(440.0, 0.5, 2.0, 8000));
  ASSERT_FALSE(accumulator.frame_energies().empty());
  // Mean square of a sine of amplitude 0.5.
  EXPECT_NEAR(accumulator.frame_energies().front(), 0.125, 0.002);
  const auto& chroma = accumulator.chroma_sums();
  // The index of the largest sum is the pitch class, counted from C = 0, so 440 Hz belongs at 9.
  const auto strongest =
      static_cast<std::size_t>(std::max_element(chroma.begin(), chroma.end()) - chroma.begin());
  EXPECT_EQ(strongest, 9U) << "A";
  // A steady tone has no onsets: crest 1.41 is below 1.5 and its level does not rise.
  for (const double onset : accumulator.onset_strength()) {
    EXPECT_LT(onset, 1e-6);
  }
}

TEST(MusicalAnalysisAccumulator, SilenceLeavesEveryMeasureAtZero) {
  MusicalAnalysisAccumulator accumulator(8000, 2);
  const std::vector<double> frame{0.0, 0.0};
  for (int i = 0; i < 8000 * 3; ++i) {
    accumulator.push_frame(frame);
  }
  ASSERT_FALSE(accumulator.frame_energies().empty());
  for (const auto* list : {&accumulator.frame_energies(), &accumulator.spectral_flux(),
                           &accumulator.onset_strength()}) {
    for (const double value : *list) {
      EXPECT_EQ(value, 0.0);
    }
  }
  // Energies are still recorded for silent frames, but a frame without chroma does not count as a
  // chroma frame. estimate_key() needs at least 4 of those, so silence cannot pass as evidence for
  // a key.
  EXPECT_EQ(accumulator.chroma_frames(), 0U);
}

TEST(MusicalAnalysisAccumulator, StopsTransformingAfter180Seconds) {
  MusicalAnalysisAccumulator accumulator(8000, 1);
  const std::vector<double> second = test_signals::sine(440.0, 0.5, 1.0, 8000);
  for (int s = 0; s < 200; ++s) {
    push_mono(accumulator, second);
  }
  // Comes 20 s after the FFT limit and differs from the end of the tone, to show that the frame
  // count and the tail go on to the true end of the sound.
  const double last = -0.25;
  accumulator.push_frame(std::span<const double>(&last, 1));
  EXPECT_EQ(accumulator.frames_seen(), 200U * 8000U + 1U);
  // Frames 0 to 1439999 feed the FFT: (1440000 - 2048) / 320 + 1 frames.
  EXPECT_EQ(accumulator.frame_energies().size(), 4494U);
  EXPECT_EQ(accumulator.tail_samples().back(), last);

  const MusicalAnalysisResult result = accumulator.finish();
  // The span covers only the analysed part, not the 200 s pushed, and the energy profile ends
  // there too.
  EXPECT_EQ(result.analyzed_seconds, 180.0);
  EXPECT_EQ(result.loop_inspector.status, LoopInspectionStatus::NotApplicable);
  ASSERT_TRUE(result.energy_profile);
  EXPECT_EQ(result.energy_profile->segments.back().end_seconds, 180.0);
}

TEST(MusicalAnalysisAccumulator, ZeroSampleRateAnalysesNothing) {
  MusicalAnalysisAccumulator accumulator(0, 1);
  // 5000 samples would fill a 2048 frame, but the limit of rate x 180 is 0 frames, so none reach
  // the FFT. finish() must also cope with a rate that cannot be used as a divisor, and reports 0
  // seconds.
  push_mono(accumulator, std::vector<double>(5000, 0.5));
  EXPECT_TRUE(accumulator.frame_energies().empty());
  const MusicalAnalysisResult result = accumulator.finish();
  EXPECT_EQ(result.analyzed_seconds, 0.0);
  EXPECT_FALSE(result.bpm);
  EXPECT_FALSE(result.key);
  EXPECT_FALSE(result.energy_profile);
  EXPECT_FALSE(result.transient_profile);
  EXPECT_EQ(result.loop_inspector.status, LoopInspectionStatus::NotApplicable);
}

TEST(MusicalAnalysisAccumulator, BlocksOfFramesAnalyseLikeSingleFrames) {
  // Stereo at 8000 Hz for 181 s, so blocks also straddle the 180 s limit.
  const std::vector<double> mono = test_signals::click_track(100.0, 181.0, 8000);
  std::vector<double> stereo;
  stereo.reserve(mono.size() * 2);
  for (const double sample : mono) {
    stereo.push_back(sample);
    // Unequal channels make the mix 0.25 x sample, so a block path that read just one channel or
    // lost its place between channels would differ.
    stereo.push_back(-0.5 * sample);
  }
  MusicalAnalysisAccumulator single(8000, 2);
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    single.push_frame(std::span<const double>(stereo).subspan(i, 2));
  }
  MusicalAnalysisAccumulator blocks(8000, 2);
  const std::span<const double> all(stereo);
  // 999 frames is not a multiple of the hop of 320, so FFT frames begin and end inside blocks.
  // 1440000 / 999 is not whole either, which puts the 180 s limit inside a block. The factor 2
  // keeps each block starting on a whole stereo frame.
  for (std::size_t i = 0; i < all.size(); i += 2 * 999) {
    blocks.push_frames(all.subspan(i, std::min<std::size_t>(2 * 999, all.size() - i)));
  }
  blocks.push_frames(std::vector<double>{0.9});  // a partial frame is ignored

  EXPECT_EQ(blocks.frames_seen(), single.frames_seen());
  // These comparisons are exact, with no tolerance: both paths must do the same arithmetic in the
  // same order, and a block version that sums differently would fail here.
  EXPECT_EQ(blocks.frame_energies(), single.frame_energies());
  EXPECT_EQ(blocks.spectral_flux(), single.spectral_flux());
  EXPECT_EQ(blocks.head_samples(), single.head_samples());
  EXPECT_EQ(blocks.tail_samples(), single.tail_samples());
  EXPECT_EQ(blocks.chroma_sums(), single.chroma_sums());
  EXPECT_EQ(blocks.finish(), single.finish());
}

TEST(FrequencyBands, IncludeTheirEdges) {
  EXPECT_TRUE(in_flux_band(40.0));
  EXPECT_TRUE(in_flux_band(8000.0));
  EXPECT_FALSE(in_flux_band(39.99));
  EXPECT_FALSE(in_flux_band(8000.01));

  // The note number is 69 + 12 log2(f / 440), rounded, and the class is its remainder by 12: 55 Hz
  // is note 33, so 9. At 452.8 Hz the note is 69.497 and rounds to 69; at 453.1 Hz it is 69.508
  // and rounds to 70.
  EXPECT_EQ(chroma_pitch_class(55.0), 9U);    // A1
  EXPECT_EQ(chroma_pitch_class(5000.0), 3U);  // note 111.08: D sharp
  EXPECT_EQ(chroma_pitch_class(261.63), 0U);  // C4
  EXPECT_EQ(chroma_pitch_class(452.8), 9U);   // just under half a semitone above A4
  EXPECT_EQ(chroma_pitch_class(453.1), 10U);  // past the half: A sharp
  // Outside 55 to 5000 Hz the result is empty, which is not the same as class 0, the C checked
  // above.
  EXPECT_FALSE(chroma_pitch_class(54.99));
  EXPECT_FALSE(chroma_pitch_class(5000.01));
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
