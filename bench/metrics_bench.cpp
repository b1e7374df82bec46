// Throughput of the measurement engine over a 5-minute stereo 44.1 kHz stream.
// The engine runs its musical inspector and problem map partly on a thread of
// its own, so the engine cases are timed on the wall clock, with the CPU time
// of the whole process beside it; "realtime" is seconds of audio measured per
// wall-clock second. The caller_thread cases run everything on one thread:
// they are the engine's single-core figure, and less the inspector alone, its
// figure without the inspector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"
#include "core/audio/problem_map/problem_map_accumulator.hpp"

namespace {

using quenbar::audio::metrics::AnalysisAccumulator;
using quenbar::audio::metrics::ConsumerPlacement;
using quenbar::audio::musical_inspector::MusicalAnalysisAccumulator;
using quenbar::audio::problem_map::ProblemMapAccumulator;

constexpr std::uint32_t kRate = 44100;
constexpr std::uint16_t kChannels = 2;
constexpr std::size_t kLoopFrames = 30 * kRate;  // 30 s, played 10 times
constexpr std::size_t kLoops = 10;
constexpr double kStreamSeconds = static_cast<double>(kLoopFrames * kLoops) / kRate;
// What the engine hands its consumers at a time.
constexpr std::size_t kEngineBlock = 4096;

enum Signal { kMusic, kNoise };

// Music-like: a bass line, chords and decaying drum hits, peaks well above
// the RMS. Noise: dense full-band noise, where nearly every sample may raise
// the true peak, so the interpolator runs almost all the time.
const std::vector<double>& samples(Signal signal) {
  static const std::vector<double> buffers[2] = {
      [] {
        std::vector<double> out(kLoopFrames * kChannels);
        for (std::size_t f = 0; f < kLoopFrames; ++f) {
          const double t = static_cast<double>(f) / kRate;
          const double beat = std::fmod(t, 0.5);
          const double kick = std::exp(-beat * 18.0) * std::sin(2.0 * std::numbers::pi * 55.0 * t);
          const double chord = 0.12 * (std::sin(2.0 * std::numbers::pi * 261.63 * t) +
                                       std::sin(2.0 * std::numbers::pi * 329.63 * t) +
                                       std::sin(2.0 * std::numbers::pi * 392.0 * t));
          const double hat = static_cast<double>(f * 2654435761U % 1000) / 1000.0 - 0.5;
          const double hats = 0.2 * std::exp(-std::fmod(t + 0.25, 0.5) * 60.0) * hat;
          out[f * 2] = 0.55 * kick + chord + hats;
          out[f * 2 + 1] = 0.55 * kick + 0.9 * chord - hats;
        }
        return out;
      }(),
      [] {
        std::vector<double> out(kLoopFrames * kChannels);
        std::uint64_t state = 1;
        for (double& s : out) {
          state = state * 6364136223846793005ULL + 1442695040888963407ULL;
          s = 0.5 * (static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0);
        }
        return out;
      }(),
  };
  return buffers[signal];
}

void set_counters(benchmark::State& state) {
  state.counters["realtime"] = benchmark::Counter(
      kStreamSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EnginePushFrame(benchmark::State& state, Signal signal) {
  const std::vector<double>& buffer = samples(signal);
  for (auto _ : state) {
    AnalysisAccumulator accumulator(kRate, kChannels);
    for (std::size_t loop = 0; loop < kLoops; ++loop) {
      for (std::size_t i = 0; i < buffer.size(); i += kChannels) {
        accumulator.push_frame(std::span<const double>(buffer.data() + i, kChannels));
      }
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(std::move(accumulator).finish());
    state.ResumeTiming();
  }
  set_counters(state);
}

void BM_EnginePushFrames(benchmark::State& state, Signal signal) {
  const std::vector<double>& buffer = samples(signal);
  constexpr std::size_t kBlock = kEngineBlock * kChannels;
  for (auto _ : state) {
    AnalysisAccumulator accumulator(kRate, kChannels);
    for (std::size_t loop = 0; loop < kLoops; ++loop) {
      for (std::size_t i = 0; i < buffer.size(); i += kBlock) {
        accumulator.push_frames(
            std::span<const double>(buffer.data() + i, std::min(kBlock, buffer.size() - i)));
      }
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(std::move(accumulator).finish());
    state.ResumeTiming();
  }
  set_counters(state);
}

// The whole measurement, finishing included (tempo, key, markers).
void BM_EngineWithFinish(benchmark::State& state, Signal signal, ConsumerPlacement placement) {
  const std::vector<double>& buffer = samples(signal);
  for (auto _ : state) {
    AnalysisAccumulator accumulator(kRate, kChannels, placement);
    for (std::size_t loop = 0; loop < kLoops; ++loop) {
      accumulator.push_frames(buffer);
    }
    benchmark::DoNotOptimize(std::move(accumulator).finish());
  }
  set_counters(state);
}

// A cancelled analysis: 100 s pushed, then the engine is dropped. Only the
// drop is timed, which waits for the inspector's thread to stop.
void BM_EngineDroppedMidStream(benchmark::State& state) {
  const std::vector<double>& buffer = samples(kMusic);
  for (auto _ : state) {
    state.PauseTiming();
    auto accumulator = std::make_unique<AnalysisAccumulator>(kRate, kChannels);
    for (std::size_t loop = 0; loop < 3; ++loop) {
      accumulator->push_frames(buffer);
    }
    accumulator->push_frames(std::span<const double>(buffer).first(10 * kRate * kChannels));
    state.ResumeTiming();
    accumulator.reset();
  }
}

// The two owned accumulators alone, fed in blocks as the engine feeds them,
// to tell their share from the engine's own measures.
void BM_MusicalInspectorAlone(benchmark::State& state, Signal signal) {
  const std::vector<double>& buffer = samples(signal);
  for (auto _ : state) {
    MusicalAnalysisAccumulator accumulator(kRate, kChannels);
    for (std::size_t loop = 0; loop < kLoops; ++loop) {
      for (std::size_t i = 0; i < buffer.size(); i += kEngineBlock) {
        accumulator.push_frames(
            std::span<const double>(buffer).subspan(i, std::min(kEngineBlock, buffer.size() - i)));
      }
    }
    benchmark::DoNotOptimize(accumulator.finish());
  }
  set_counters(state);
}

void BM_ProblemMapAlone(benchmark::State& state, Signal signal) {
  const std::vector<double>& buffer = samples(signal);
  for (auto _ : state) {
    ProblemMapAccumulator accumulator(kRate, kChannels);
    std::uint64_t index = 0;
    for (std::size_t loop = 0; loop < kLoops; ++loop) {
      accumulator.push_frames(buffer.data(), kLoopFrames, index);
      index += kLoopFrames;
    }
    benchmark::DoNotOptimize(std::move(accumulator).finish(index));
  }
  set_counters(state);
}

// Wall clock, and the CPU time of every thread of the process.
#define QUENBAR_ENGINE_BENCH(...)     \
  BENCHMARK_CAPTURE(__VA_ARGS__)      \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MeasureProcessCPUTime()

QUENBAR_ENGINE_BENCH(BM_EnginePushFrame, music, kMusic);
QUENBAR_ENGINE_BENCH(BM_EnginePushFrame, noise, kNoise);
QUENBAR_ENGINE_BENCH(BM_EnginePushFrames, music, kMusic);
QUENBAR_ENGINE_BENCH(BM_EnginePushFrames, noise, kNoise);
QUENBAR_ENGINE_BENCH(BM_EngineWithFinish, music, kMusic, ConsumerPlacement::worker_thread);
QUENBAR_ENGINE_BENCH(BM_EngineWithFinish, noise, kNoise, ConsumerPlacement::worker_thread);
QUENBAR_ENGINE_BENCH(BM_EngineWithFinish, music_caller_thread, kMusic,
                     ConsumerPlacement::caller_thread);
QUENBAR_ENGINE_BENCH(BM_EngineWithFinish, noise_caller_thread, kNoise,
                     ConsumerPlacement::caller_thread);
BENCHMARK(BM_EngineDroppedMidStream)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_MusicalInspectorAlone, music, kMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicalInspectorAlone, noise, kNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProblemMapAlone, music, kMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProblemMapAlone, noise, kNoise)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
