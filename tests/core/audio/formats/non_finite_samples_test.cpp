// A float file with NaN or infinite samples reads the same way in the analysis, in the
// whole-file decoder (playback) and in the spectrum: NaN as silence, infinity as full
// scale, so a damaged file reads as clipping, never as silence.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/compare_spectrum_files.hpp"

namespace quenbar::audio {
namespace {

using testing::Bytes;

Bytes float_wav(const std::vector<float>& samples, std::uint32_t rate) {
  Bytes data;
  for (float v : samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    testing::put_le(data, bits, 4);
  }
  return testing::riff_wave({testing::wav_fmt(3, 1, rate, 4, 32), testing::chunk("data", data)});
}

TEST(NonFiniteSamples, EveryReaderTakesNanAsSilenceAndInfinityAsFullScale) {
  constexpr std::uint32_t kRate = 8000;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> sine(kRate);
  for (std::size_t i = 0; i < sine.size(); ++i) {
    sine[i] = static_cast<float>(
        0.9 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / kRate));
  }

  struct Case {
    std::string name;
    std::vector<float> damaged;
    std::vector<float> meant;  // what the damaged file is read as
  };
  std::vector<Case> cases;
  {
    Case c{"infinities", {}, {}};
    for (std::size_t i = 0; i < kRate; ++i) {
      c.damaged.push_back(i % 2 == 0 ? kInf : -kInf);
      c.meant.push_back(i % 2 == 0 ? 1.0f : -1.0f);
    }
    cases.push_back(c);
  }
  {
    Case c{"loud sine with 96 NaN samples", sine, sine};
    for (std::size_t i = 0; i < 96; ++i) {
      c.damaged[1000 + i * 50] = kNan;
      c.meant[1000 + i * 50] = 0.0f;
    }
    cases.push_back(c);
  }

  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = dir.write(c.name + ".wav", float_wav(c.damaged, kRate));
    const std::string meant = dir.write(c.name + " meant.wav", float_wav(c.meant, kRate));

    std::atomic<bool> cancel{false};
    const auto analysed = analysis::analyze_audio_file(damaged, cancel, {});
    EXPECT_EQ(analysed, analysis::analyze_audio_file(meant, cancel, {}));
    EXPECT_GT(analysed.sample_peak, 0.89);

    EXPECT_EQ(pcm::load_pcm_audio(damaged).samples, c.meant);

    const spectrum::SpectrumComparisonResult spectra =
        spectrum::compare_spectrum_files(damaged, meant, cancel, {});
    EXPECT_EQ(spectra.a, spectra.b);
    EXPECT_GT(spectra.a.level_dbfs, -6.0);
  }
}

}  // namespace
}  // namespace quenbar::audio
