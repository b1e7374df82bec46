// The musical inspector's share of an analysis: push_frame (and push_frames,
// as the measurement engine feeds it) over five minutes of stereo 44.1 kHz
// material, the decisions taken in finish, and the per-frame cost past the
// 180 s the FFT covers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"

namespace {

using quenbar::audio::musical_inspector::MusicalAnalysisAccumulator;

constexpr std::uint32_t sample_rate = 44100;
constexpr std::uint16_t channels = 2;
constexpr double seconds = 300.0;

// Interleaved stereo: a held chord, a 120 BPM click and a little noise, so
// every FFT frame does the full per-bin work.
const std::vector<double>& material() {
  static const std::vector<double> samples = [] {
    const auto frames = static_cast<std::size_t>(seconds * sample_rate);
    std::vector<double> out(frames * channels);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.02, 0.02);
    const auto beat = static_cast<std::size_t>(sample_rate / 2);
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / sample_rate;
      double value = 0.0;
      for (const double f : {261.63, 329.63, 392.0}) {
        value += 0.15 * std::sin(2.0 * std::numbers::pi * f * t);
      }
      const std::size_t in_beat = i % beat;
      if (in_beat < 600) {
        value += 0.5 * std::exp(-static_cast<double>(in_beat) / 100.0) *
                 std::sin(2.0 * std::numbers::pi * 1000.0 * t);
      }
      out[i * 2] = value + noise(random);
      out[i * 2 + 1] = value + noise(random);
    }
    return out;
  }();
  return samples;
}

void push_all(MusicalAnalysisAccumulator& accumulator, const std::vector<double>& samples) {
  const std::span<const double> all(samples);
  for (std::size_t i = 0; i + channels <= all.size(); i += channels) {
    accumulator.push_frame(all.subspan(i, channels));
  }
}

void BM_MusicalPushFrame(benchmark::State& state) {
  const std::vector<double>& samples = material();
  for (auto _ : state) {
    MusicalAnalysisAccumulator accumulator(sample_rate, channels);
    push_all(accumulator, samples);
    state.PauseTiming();
    benchmark::DoNotOptimize(accumulator.finish());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(samples.size() / channels));
}
BENCHMARK(BM_MusicalPushFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same stream handed over in blocks of 4096 frames.
void BM_MusicalPushFrames(benchmark::State& state) {
  const std::vector<double>& samples = material();
  constexpr std::size_t block = 4096 * channels;
  for (auto _ : state) {
    MusicalAnalysisAccumulator accumulator(sample_rate, channels);
    const std::span<const double> all(samples);
    for (std::size_t i = 0; i < all.size(); i += block) {
      accumulator.push_frames(all.subspan(i, std::min(block, all.size() - i)));
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(accumulator.finish());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(samples.size() / channels));
}
BENCHMARK(BM_MusicalPushFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same blocks with the spectra shared between the pushing thread and
// state.range(0) helpers, finish included (it waits for the last batch).
void BM_MusicalPushFramesWithHelpers(benchmark::State& state) {
  const std::vector<double>& samples = material();
  constexpr std::size_t block = 4096 * channels;
  for (auto _ : state) {
    MusicalAnalysisAccumulator accumulator(sample_rate, channels,
                                           static_cast<std::size_t>(state.range(0)));
    const std::span<const double> all(samples);
    for (std::size_t i = 0; i < all.size(); i += block) {
      accumulator.push_frames(all.subspan(i, std::min(block, all.size() - i)));
    }
    benchmark::DoNotOptimize(accumulator.finish());
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(samples.size() / channels));
}
BENCHMARK(BM_MusicalPushFramesWithHelpers)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_MusicalFinish(benchmark::State& state) {
  const std::vector<double>& samples = material();
  for (auto _ : state) {
    state.PauseTiming();
    MusicalAnalysisAccumulator accumulator(sample_rate, channels);
    push_all(accumulator, samples);
    state.ResumeTiming();
    benchmark::DoNotOptimize(accumulator.finish());
  }
}
BENCHMARK(BM_MusicalFinish)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a frame costs without any FFT work: past the 180 s limit only the mix
// and the boundary buffers run.
void BM_MusicalPushFrameBeyondLimit(benchmark::State& state) {
  const std::vector<double>& samples = material();
  for (auto _ : state) {
    state.PauseTiming();
    MusicalAnalysisAccumulator accumulator(sample_rate, channels);
    const std::size_t limit = static_cast<std::size_t>(180.0 * sample_rate) * channels;
    push_all(
        accumulator,
        std::vector<double>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(limit)));
    state.ResumeTiming();
    const std::span<const double> rest = std::span<const double>(samples).subspan(limit);
    for (std::size_t i = 0; i + channels <= rest.size(); i += channels) {
      accumulator.push_frame(rest.subspan(i, channels));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>((samples.size() / channels) -
                                                    static_cast<std::size_t>(180.0 * sample_rate)));
}
BENCHMARK(BM_MusicalPushFrameBeyondLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
