// compare_audio_spectrum's work on two 5-minute stereo 44.1 kHz signals: the
// spectrum computation alone (decoded audio in memory), and the whole
// comparison from 16-bit WAV files, decoding included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/compare_spectrum_files.hpp"
#include "core/audio/spectrum/spectrum_analysis.hpp"
#include "core/audio/spectrum/spectrum_comparison.hpp"

namespace {

namespace spectrum = quenbar::audio::spectrum;
using quenbar::audio::pcm::PcmAudio;

constexpr std::uint32_t sample_rate = 44100;
constexpr std::uint16_t channels = 2;
// 300 s at 44.1 kHz is 13,230,000 frames per channel, so one signal holds 26,460,000 floats.
constexpr std::size_t frames = 300 * sample_rate;

// Tones spread over the bands plus a decaying hit every half second; `tilt`
// changes the balance so the two sides differ.
PcmAudio make_signal(double gain, double tilt) {
  PcmAudio audio;
  audio.path = "bench.wav";
  audio.sample_rate = sample_rate;
  audio.channels = channels;
  audio.samples.resize(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / sample_rate;
    double value = 0.0;
    int band = 0;
    for (const double frequency : {55.0, 220.0, 880.0, 3520.0, 9000.0}) {
      // The tilt adds up from band to band: 0.02 gives amplitudes 0.10, 0.12, 0.14, 0.16 and 0.18,
      // while -0.01 falls from 0.10 to 0.06.
      value += (0.1 + tilt * band++) * std::sin(2.0 * std::numbers::pi * frequency * t);
    }
    // fmod restarts the decay every 0.5 s; 0.1 s after a hit its envelope is down to e^-4, about
    // 0.018.
    value +=
        0.3 * std::exp(-std::fmod(t, 0.5) * 40.0) * std::sin(2.0 * std::numbers::pi * 150.0 * t);
    audio.samples[f * 2] = static_cast<float>(gain * value);
    // The right channel is the left at 0.8, so the two channels differ in level but not in
    // content.
    audio.samples[f * 2 + 1] = static_cast<float>(0.8 * gain * value);
  }
  return audio;
}

// Writes a 44-byte header and then the samples as 16-bit PCM. The stream closes on return, so the
// file is complete before the caller reads it.
void write_wav(const std::string& path, const PcmAudio& audio) {
  const auto data_bytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  const auto le = [&](std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
  };
  out.write("RIFF", 4);
  le(36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  le(16, 4);
  le(1, 2);
  le(audio.channels, 2);
  le(audio.sample_rate, 4);
  le(audio.sample_rate * audio.channels * 2U, 4);
  le(audio.channels * 2U, 2);
  le(16, 2);
  out.write("data", 4);
  le(data_bytes, 4);
  for (const float sample : audio.samples) {
    // Clamping comes before scaling so that the result stays within -32767 to 32767 and fits 16
    // bits; 0.5 becomes 16383.5 and rounds to 16384.
    const long value =
        std::lround(std::fmax(-1.0, std::fmin(1.0, static_cast<double>(sample))) * 32767.0);
    // Going through the unsigned 16-bit type keeps the two's complement bits without sign
    // extension: -1 becomes 0xFFFF and is written as FF FF.
    le(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))), 2);
  }
}

// Both signals are made before the loop, so only the two analyses and the comparison are timed.
// The snapshots are moved into the comparison and are made anew in each iteration.
void BM_SpectrumComputation(benchmark::State& state) {
  const PcmAudio a = make_signal(0.5, 0.02);
  const PcmAudio b = make_signal(0.8, -0.01);
  for (auto _ : state) {
    spectrum::SpectrumSnapshot snapshot_a = spectrum::analyze_pcm_spectrum(a, nullptr, nullptr);
    spectrum::SpectrumSnapshot snapshot_b = spectrum::analyze_pcm_spectrum(b, nullptr, nullptr);
    benchmark::DoNotOptimize(
        spectrum::build_spectrum_comparison(std::move(snapshot_a), std::move(snapshot_b)));
  }
}
BENCHMARK(BM_SpectrumComputation)->Unit(benchmark::kMillisecond);

void BM_CompareSpectrumFiles(benchmark::State& state) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "quenbar-spectrum-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so from here on folder holds the real directory name.
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string a_path = folder + "/a.wav";
  const std::string b_path = folder + "/b.wav";
  // Writing happens outside the timed loop. Each signal is a temporary that is freed after its
  // file is written, so the two are not held in memory together.
  write_wav(a_path, make_signal(0.5, 0.02));
  write_wav(b_path, make_signal(0.8, -0.01));
  // Stays false for the whole run, so no comparison is asked to stop early.
  const std::atomic<bool> cancel{false};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        spectrum::compare_spectrum_files(a_path, b_path, cancel, [](double) {}));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CompareSpectrumFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
