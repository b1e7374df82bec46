/*
 * Tests the spectrum analysis from its parts up to whole files: where windows start, how an FFT
 * buffer is filled, and how FFT power turns into display bins and bands. analyze_pcm_spectrum is
 * run on generated tones for levels, limits, errors, progress and cancelling. LongTermSpectrum
 * takes the same audio in pieces and must give an identical snapshot. Many values are compared
 * exactly because the results are rounded to two decimals.
 */
#include "core/audio/spectrum/spectrum_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace quenbar::audio::spectrum {
namespace {

pcm::PcmAudio mono(std::vector<float> samples, std::uint32_t rate) {
  pcm::PcmAudio audio;
  audio.path = "test.wav";
  audio.samples = std::move(samples);
  audio.sample_rate = rate;
  audio.channels = 1;
  return audio;
}

std::vector<float> tone(double frequency, double amplitude, std::size_t frames,
                        std::uint32_t rate) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
  }
  return samples;
}

// Pink-ish material: a few tones spread over the bands.
std::vector<float> mix(std::size_t frames, std::uint32_t rate, double gain = 1.0) {
  std::vector<float> samples(frames, 0.0F);
  for (const double frequency : {60.0, 300.0, 1000.0, 4000.0, 9000.0}) {
    const std::vector<float> part = tone(frequency, 0.15 * gain, frames, rate);
    for (std::size_t i = 0; i < frames; ++i) {
      samples[i] += part[i];
    }
  }
  return samples;
}

SpectrumSnapshot analyse(const pcm::PcmAudio& audio) {
  return analyze_pcm_spectrum(audio, nullptr, nullptr);
}

// Other exception types are not caught and fail the test by themselves, while a run without an
// error gives a text that matches no expected message.
std::string failure_text(const pcm::PcmAudio& audio) {
  try {
    analyse(audio);
  } catch (const SpectrumError& error) {
    return error.what();
  }
  return "no failure";
}

TEST(AnalysisWindowStarts, SpreadsUpTo720WindowsFromFirstToLastFrame) {
  EXPECT_EQ(analysis_window_starts(1000), std::vector<std::uint64_t>{0});
  EXPECT_EQ(analysis_window_starts(4096), std::vector<std::uint64_t>{0});
  EXPECT_EQ(analysis_window_starts(5000), std::vector<std::uint64_t>{0});
  // A second window needs a full step of 2048 frames beyond the first 4096, so 6143 frames still
  // give one window and 6144 give two.
  EXPECT_EQ(analysis_window_starts(4096 + 2047), std::vector<std::uint64_t>{0});
  EXPECT_EQ(analysis_window_starts(4096 + 2048), (std::vector<std::uint64_t>{0, 2048}));

  const auto eleven = analysis_window_starts(4096 + 2048 * 10);
  ASSERT_EQ(eleven.size(), 11U);
  for (std::size_t i = 0; i < eleven.size(); ++i) {
    EXPECT_EQ(eleven[i], 2048U * i);
  }

  const std::uint64_t ten_minutes = 48000ULL * 600;
  const auto spread = analysis_window_starts(ten_minutes);
  ASSERT_EQ(spread.size(), 720U);
  EXPECT_EQ(spread.front(), 0U);
  EXPECT_EQ(spread.back(), ten_minutes - 4096);
  // The division truncates to 40049, but the last start must still land exactly 4096 frames before
  // the end. Adding up truncated steps would stop 673 frames early, so each start has to be scaled
  // from its index.
  EXPECT_EQ(spread[1], (ten_minutes - 4096) / 719);
}

TEST(PrepareFftBuffer, WindowsOneChannelClampsAndZeroPads) {
  pcm::PcmAudio audio;
  audio.sample_rate = 44100;
  audio.channels = 2;
  // Frames 0..2 of (left, right): the right channel holds 2.0 (beyond full scale).
  audio.samples = {0.5F, 2.0F, 0.5F, 2.0F, 0.5F, 2.0F};
  std::vector<float> window(4096, 1.0F);
  window[1] = 0.5F;
  // The buffer begins with junk, so zeros after the call prove that the unused tail was cleared.
  std::vector<float> buffer(4096, 9.0F);
  double squares = 0.0;
  std::uint64_t count = 0;

  prepare_fft_buffer(audio, 1, 1, window, buffer, squares, count);
  EXPECT_EQ(buffer[0], 1.0F);
  EXPECT_EQ(buffer[1], 0.5F);
  EXPECT_EQ(buffer[2], 0.0F);
  EXPECT_EQ(buffer[4095], 0.0F);
  EXPECT_EQ(count, 2U);
  // The squares are summed after clamping but before the window is applied: two samples of 1.0
  // give 2.0, where windowed samples would give 1.25.
  EXPECT_EQ(squares, 2.0);

  prepare_fft_buffer(audio, 0, 0, window, buffer, squares, count);
  EXPECT_EQ(count, 5U) << "overlapping windows count a sample again";
  // Sum and count carry over from the first call, so three samples of 0.5 add 0.75 to the earlier
  // 2.0. Resetting them is left to the caller.
  EXPECT_EQ(squares, 2.75);
}

TEST(AnalyzePcmSpectrum, ReportsLevelBinsBandsAndSpan) {
  const SpectrumSnapshot snapshot = analyse(mono(tone(1000.0, 1.0, 44100, 44100), 44100));
  EXPECT_EQ(snapshot.sample_rate, 44100U);
  // A full-scale sine has an RMS of 1 / sqrt(2), which is -3.01 dBFS.
  EXPECT_EQ(snapshot.level_dbfs, -3.01);
  ASSERT_EQ(snapshot.bins.size(), 72U);
  // The 72 display bins divide 20 to 20000 Hz into equal ratios of about 1.1007. The reported
  // frequency is the geometric centre of the bin: sqrt(20 * 22.01) is 20.98.
  EXPECT_EQ(snapshot.bins.front().frequency_hz, 20.98);
  EXPECT_LT(snapshot.bins.back().frequency_hz, 20000.0);
  for (std::size_t i = 1; i < snapshot.bins.size(); ++i) {
    EXPECT_GT(snapshot.bins[i].frequency_hz, snapshot.bins[i - 1].frequency_hz);
  }
  for (const SpectrumBin& bin : snapshot.bins) {
    EXPECT_GE(bin.relative_db, -72.0);
    EXPECT_LE(bin.relative_db, 30.0);
  }
  ASSERT_EQ(snapshot.bands.size(), 5U);
  const char* ids[] = {"low", "lowMid", "mid", "highMid", "high"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(snapshot.bands[i].id, ids[i]);
    EXPECT_TRUE(snapshot.bands[i].relative_db);
  }
  EXPECT_EQ(snapshot.bands[2].start_hz, 500.0);
  EXPECT_EQ(snapshot.bands[2].end_hz, 2000.0);
  // The tone's band stands far above the others.
  EXPECT_GT(*snapshot.bands[2].relative_db, *snapshot.bands[0].relative_db + 40.0);
  // 20 windows are spread so that the last one ends with the file. At fixed steps of 2048 they
  // would stop at frame 43008, or 0.98 s.
  EXPECT_EQ(snapshot.analyzed_seconds, 1.0);
}

TEST(AnalyzePcmSpectrum, AnalysedSecondsFollowTheWindows) {
  struct Case {
    std::size_t frames;
    std::uint32_t rate;
    double seconds;
  };
  // Overlapping windows count the time they cover once, and windows with gaps between them add up:
  // 720 * 4096 / 48000 is 61.44. A file shorter than a window counts its own frames, not the
  // padding.
  const Case cases[] = {
      {1000, 44100, 0.02},              // one zero-padded window
      {5000, 44100, 0.09},              // one window: 4096 frames
      {4096 + 2048 * 10, 44100, 0.56},  // the whole file
      {48000 * 600, 48000, 61.44},      // 720 windows of 4096 frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(analyse(mono(tone(3000.0, 0.5, c.frames, c.rate), c.rate)).analyzed_seconds,
              c.seconds);
  }
}

TEST(AnalyzePcmSpectrum, LowerRatesNarrowTheRange) {
  const SpectrumSnapshot at_22k = analyse(mono(mix(22050, 22050), 22050));
  EXPECT_EQ(at_22k.bands[4].end_hz, 11025.0);
  EXPECT_TRUE(at_22k.bands[4].relative_db);
  EXPECT_LT(at_22k.bins.back().frequency_hz, 11025.0);
  // The bins are laid out again up to 11025 Hz, which puts the last centre near 10550 Hz. Simply
  // cutting off the 20 kHz layout would change the bin count instead.
  EXPECT_GT(at_22k.bins.back().frequency_hz, 10000.0);

  const SpectrumSnapshot at_8k = analyse(mono(mix(8000, 8000), 8000));
  EXPECT_EQ(at_8k.bands[3].end_hz, 4000.0);
  EXPECT_TRUE(at_8k.bands[3].relative_db);
  EXPECT_EQ(at_8k.bands[4].start_hz, 6000.0);
  // Ends are capped at half the sample rate while starts stay fixed, so this band ends below its
  // start. Such a band holds no FFT bin and therefore has no value.
  EXPECT_EQ(at_8k.bands[4].end_hz, 4000.0);
  EXPECT_FALSE(at_8k.bands[4].relative_db);

  const SpectrumSnapshot at_192k = analyse(mono(mix(192000, 192000), 192000));
  EXPECT_EQ(at_192k.bands[4].end_hz, 20000.0);
  EXPECT_EQ(at_192k.bins.size(), 72U);
}

TEST(AnalyzePcmSpectrum, ChannelsAreAveragedNotSummed) {
  const std::vector<float> left = mix(30000, 44100);
  pcm::PcmAudio stereo;
  stereo.sample_rate = 44100;
  stereo.channels = 2;
  for (const float sample : left) {
    stereo.samples.push_back(sample);
    stereo.samples.push_back(sample);
  }
  // Summing the power of two equal channels would raise the level by 3.01 dB. The comparison is
  // exact, so the average must not add a rounding difference either.
  EXPECT_EQ(analyse(stereo), analyse(mono(left, 44100)));
}

TEST(AnalyzePcmSpectrum, RefusesUnusableAndSilentAudio) {
  const std::string invalid = "Audio data is empty or invalid.";
  const std::string silent = "The audio is silent; a spectrum is unavailable.";
  pcm::PcmAudio no_channels = mono({0.5F, 0.5F}, 44100);
  no_channels.channels = 0;
  pcm::PcmAudio half_frame = mono({0.5F}, 44100);
  half_frame.channels = 2;

  EXPECT_EQ(failure_text(no_channels), invalid);
  EXPECT_EQ(failure_text(half_frame), invalid);
  EXPECT_EQ(failure_text(mono({}, 44100)), invalid);
  EXPECT_EQ(failure_text(mono({0.5F, 0.5F}, 0)), invalid);
  // Half of 40 Hz is 20 Hz, exactly where the analysed range begins, so no range is left. The
  // input has signal, which shows that this is not the silent case.
  EXPECT_EQ(failure_text(mono(tone(10.0, 0.5, 100, 40), 40)), invalid) << "a maximum of 20 Hz";
  EXPECT_EQ(failure_text(mono(std::vector<float>(50000, 0.0F), 44100)), silent);
  EXPECT_EQ(failure_text(mono({0.0F}, 44100)), silent) << "a single silent frame";
}

TEST(AnalyzePcmSpectrum, OddInputStaysFinite) {
  struct Case {
    const char* name;
    pcm::PcmAudio audio;
  };
  pcm::PcmAudio eight_channels;
  eight_channels.sample_rate = 48000;
  eight_channels.channels = 8;
  for (const float sample : mix(20000, 48000)) {
    eight_channels.samples.insert(eight_channels.samples.end(), 8, sample);
  }
  const Case cases[] = {
      {"a single frame", mono({0.7F}, 44100)},
      {"DC only", mono(std::vector<float>(20000, 0.5F), 44100)},
      {"1 kHz sine", mono(tone(1000.0, 0.9, 44100, 44100), 44100)},
      {"beyond full scale", mono(tone(440.0, 4.0, 8000, 44100), 44100)},
      {"8 channels", eight_channels},
      {"8 kHz", mono(mix(8000, 8000), 8000)},
      {"192 kHz", mono(mix(192000, 192000), 192000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const SpectrumSnapshot snapshot = analyse(c.audio);
      EXPECT_TRUE(std::isfinite(snapshot.level_dbfs));
      EXPECT_TRUE(std::isfinite(snapshot.analyzed_seconds));
      for (const SpectrumBin& bin : snapshot.bins) {
        EXPECT_TRUE(std::isfinite(bin.relative_db));
      }
      for (const SpectrumBand& band : snapshot.bands) {
        EXPECT_TRUE(!band.relative_db || std::isfinite(*band.relative_db));
      }
    } catch (const SpectrumError& error) {
      // An input may be refused as silent, but no other error kind is accepted. Band values may be
      // absent; those present must be finite.
      EXPECT_EQ(error.kind(), SpectrumErrorKind::Silent) << error.what();
    }
  }

  // A 100 Hz square wave of amplitude 2 is measured clamped: full scale, 0 dBFS.
  std::vector<float> square(20000);
  for (std::size_t i = 0; i < square.size(); ++i) {
    // Half a period is 220 samples, about 100 Hz at 44100. Without the clamp the level would read
    // 6.02 dBFS.
    square[i] = (i / 220) % 2 == 0 ? 2.0F : -2.0F;
  }
  EXPECT_EQ(analyse(mono(square, 44100)).level_dbfs, 0.0);
}

TEST(AnalyzePcmSpectrum, ReportsProgressEveryEighthFftAndHonoursCancel) {
  // 11 windows on two channels: 22 FFTs.
  pcm::PcmAudio stereo;
  stereo.sample_rate = 44100;
  stereo.channels = 2;
  for (const float sample : mix(4096 + 2048 * 10, 44100)) {
    stereo.samples.push_back(sample);
    // The second channel is inverted, so mixing the channels before the FFT would cancel them to
    // silence. Separate FFTs per channel keep the power.
    stereo.samples.push_back(-sample);
  }
  std::vector<double> reports;
  int tests = 0;
  analyze_pcm_spectrum(
      stereo,
      [&] {
        ++tests;
        return false;
      },
      [&](double fraction) { reports.push_back(fraction); });
  // The cancel test runs once before each FFT. Reports come at 0, after FFTs 8 and 16, and at the
  // end, although 22 is not a multiple of 8.
  EXPECT_EQ(tests, 22);
  EXPECT_EQ(reports, (std::vector<double>{0.0, 8.0 / 22.0, 16.0 / 22.0, 1.0}));

  // The counter lets five tests pass and answers true on the sixth, so the run stops after five
  // FFTs, before the first report at eight.
  int allowed = 5;
  reports.clear();
  try {
    analyze_pcm_spectrum(
        stereo, [&] { return allowed-- <= 0; },
        [&](double fraction) { reports.push_back(fraction); });
    ADD_FAILURE() << "not cancelled";
  } catch (const SpectrumError& error) {
    EXPECT_EQ(error.kind(), SpectrumErrorKind::Cancelled);
    EXPECT_STREQ(error.what(), "Audio analysis was cancelled.");
  }
  EXPECT_EQ(reports, std::vector<double>{0.0});

  EXPECT_THROW(analyze_pcm_spectrum(
                   stereo, [] { return true; }, nullptr),
               SpectrumError)
      << "tested before the first FFT";
}

TEST(LongTermSpectrum, StreamedInPiecesGivesTheWholeFilesAnswer) {
  struct Case {
    const char* name;
    std::uint16_t channels;
    std::size_t frames;
    std::size_t piece;  // samples per push; not always whole frames
  };
  // Pieces of 777 samples on two channels and 1000 on three split frames between pushes, so the
  // remainder must be carried over. In the long file the starts lie about 4113 frames apart, which
  // leaves small gaps between windows that have to be skipped.
  const Case cases[] = {
      {"shorter than one window", 2, 3000, 777},
      {"overlapping windows", 3, 4096 + 2048 * 30 + 5, 1000},
      {"windows apart, more than 720", 1, 720 * 4096 + 12345, 65536},
      {"pieces of one sample", 2, 9000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pcm::PcmAudio audio;
    audio.sample_rate = 8000;
    audio.channels = c.channels;
    const std::vector<float> material = mix(c.frames, 8000, 3.0);  // clipped in places
    for (const float sample : material) {
      for (std::uint16_t channel = 0; channel < c.channels; ++channel) {
        // The channels get gains of 0.5, 1.0 and 1.5, so a sample credited to the wrong channel
        // would change the result.
        audio.samples.push_back(sample * static_cast<float>(channel + 1) * 0.5F);
      }
    }
    const SpectrumSnapshot whole = analyse(audio);

    std::vector<double> reports;
    // The total frame count is needed up front, because the window positions depend on the length
    // of the whole file.
    LongTermSpectrum streamed(audio.sample_rate, audio.channels, audio.frame_count(), nullptr,
                              [&](double fraction) { reports.push_back(fraction); });
    for (std::size_t at = 0; at < audio.samples.size(); at += c.piece) {
      const std::size_t n = std::min(c.piece, audio.samples.size() - at);
      streamed.push(std::span<const float>(audio.samples.data() + at, n));
    }
    // The count is in whole frames, not samples or pieces, even when a piece ended in the middle
    // of a frame.
    EXPECT_EQ(streamed.frames_seen(), c.frames);
    EXPECT_EQ(streamed.finish(), whole);
    EXPECT_EQ(reports.front(), 0.0);
    EXPECT_EQ(reports.back(), 1.0);
  }
}

TEST(BuildDisplayBins, AveragesFftBinsAndClampsTheRelativeLevel) {
  // At 44100 Hz the first display bin (20.0 to 22.0 Hz) is FFT bin 2 alone,
  // and so is the second (22.0 to 24.2 Hz).
  std::vector<double> power(spectrum_power_bins, 1.0);
  power[0] = 1e12;  // DC and bin 1 never enter a display bin here
  power[1] = 1e12;
  power[2] = 10.0;
  const auto bins = build_display_bins(power, 44100, 1.0, 20000.0);
  ASSERT_EQ(bins.size(), 72U);
  EXPECT_EQ(bins[0].frequency_hz, 20.98);
  EXPECT_EQ(bins[0].relative_db, 10.0);
  // An FFT bin is 10.77 Hz wide here, so no bin centre falls between 22.0 and 24.2 Hz. Bin 2, at
  // 21.5 Hz, is the nearest to the middle and is read instead.
  EXPECT_EQ(bins[1].relative_db, 10.0);
  EXPECT_EQ(bins[40].relative_db, 0.0);

  for (const SpectrumBin& bin :
       build_display_bins(std::vector<double>(spectrum_power_bins, 1e-30), 44100, 1.0, 20000.0)) {
    // A power of 1e-30 against the reference of 1.0 is -300 dB and stops at the lower limit; 1e9
    // is 90 dB and stops at the upper one.
    EXPECT_EQ(bin.relative_db, -72.0);
  }
  for (const SpectrumBin& bin :
       build_display_bins(std::vector<double>(spectrum_power_bins, 1e9), 44100, 1.0, 20000.0)) {
    EXPECT_EQ(bin.relative_db, 30.0);
  }

  // At 192 kHz an FFT bin is 46.9 Hz wide: the lowest display bins fall
  // between bins and read the bin nearest their centre.
  std::vector<double> wide(spectrum_power_bins, 1.0);
  wide[0] = 100.0;
  // The first centre, 20.98 Hz, is 0.45 of a bin and rounds to bin 0, whose power of 100 is 20 dB.
  EXPECT_EQ(build_display_bins(wide, 192000, 1.0, 20000.0)[0].relative_db, 20.0);
}

TEST(BuildSpectrumBands, AveragesTheirFftBins) {
  std::vector<double> power(spectrum_power_bins, 1.0);
  // "low" at 44100 Hz: bins 2 to 11.
  for (std::size_t k = 2; k <= 11; ++k) {
    power[k] = 100.0;
  }
  // The neighbours just outside the band are huge, so including either one would lift the average
  // far above 20 dB. Bin 1 lies at 10.8 Hz and bin 12 at 129.2 Hz.
  power[1] = 1e9;
  power[12] = 1e9;
  const auto bands = build_spectrum_bands(power, 44100, 1.0, 20000.0);
  EXPECT_EQ(bands[0].relative_db, 20.0);
  EXPECT_EQ(bands[0].start_hz, 20.0);
  EXPECT_EQ(bands[0].end_hz, 120.0);

  // A band narrower than one FFT bin has no value (no centre-bin fallback).
  const auto coarse = build_spectrum_bands(power, 1000000, 1.0, 20000.0);
  // At this rate a bin is about 244 Hz wide, so none falls between 20 and 120 Hz, while the
  // highest band, from 6000 Hz, still holds many.
  EXPECT_FALSE(coarse[0].relative_db);
  EXPECT_TRUE(coarse[4].relative_db);
}

}  // namespace
}  // namespace quenbar::audio::spectrum
