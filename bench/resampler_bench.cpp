// The player's rate conversion, measured through the real render function as the sound
// thread calls it (stereo, 1024-frame buffers, volume 1, matching off):
//   - per tone (1, 5, 10, 15, 18 kHz) and for a dense multitone (80 tones, 40 Hz-19 kHz), at
//     44.1 -> 48 kHz and 48 -> 44.1 kHz: the largest level change of a tone and the strongest
//     other component, for the filtered path and for the unfiltered interpolation it replaced
//     (what the renderer still does when a slot has no resampler);
//   - the render cost per second of audio, both paths, and at equal rates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "core/audio/playback/render_output.hpp"
#include "tone_spectrum.hpp"

namespace {

namespace playback = quenbar::audio::playback;

constexpr std::size_t kBufferFrames = 1024;

std::shared_ptr<playback::PlaybackSource> tones_source(std::uint32_t rate, std::size_t frames,
                                                       const std::vector<double>& tones,
                                                       double amplitude) {
  auto source = std::make_shared<playback::PlaybackSource>();
  source->sample_rate = rate;
  source->channels = 2;
  source->samples.resize(frames * 2);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi);
  std::vector<double> phases;
  for (std::size_t k = 0; k < tones.size(); ++k) {
    phases.push_back(tones.size() == 1 ? 0.0 : phase(random));
  }
  for (std::size_t i = 0; i < frames; ++i) {
    double v = 0.0;
    for (std::size_t k = 0; k < tones.size(); ++k) {
      v += amplitude *
           std::sin(2.0 * std::numbers::pi * tones[k] * static_cast<double>(i) / rate + phases[k]);
    }
    source->samples[2 * i] = static_cast<float>(v);
    source->samples[2 * i + 1] = static_cast<float>(v);
  }
  return source;
}

// Slot a playing the source on a stereo device of the given rate; filtered or not.
void play(playback::SharedRuntime& shared, std::shared_ptr<const playback::PlaybackSource> source,
          std::uint32_t device_rate, bool filtered) {
  shared.with([&](playback::PlaybackRuntime& r) {
    r.slot_a.source = std::move(source);
    r.slot_a.position_frames = 0.0;
    r.output_channels = 2;
    r.output_sample_rate = device_rate;
    r.status = playback::PlaybackStatus::Playing;
    std::vector<std::unique_ptr<playback::Resampler>> dropped;
    if (filtered) {
      r.prepare_resamplers(dropped);
    } else {
      dropped.push_back(std::move(r.slot_a.resampler));
    }
  });
}

quenbar::bench::ToneReport measure(std::uint32_t from, std::uint32_t to,
                                   const std::vector<double>& tones, double amplitude,
                                   bool filtered) {
  playback::SharedRuntime shared;
  play(shared, tones_source(from, from * 3, tones, amplitude), to, filtered);
  std::vector<float> buffer(kBufferFrames * 2);
  std::vector<double> left;
  while (left.size() < 8192 + 65536) {
    playback::render_output_f32(shared, buffer);
    for (std::size_t f = 0; f < kBufferFrames; ++f) {
      left.push_back(buffer[2 * f]);
    }
  }
  const std::vector<double> steady(left.begin() + 8192, left.end());
  return quenbar::bench::measure_tones(steady, to, tones, amplitude);
}

void print_quality() {
  std::vector<double> multitone;
  for (int k = 0; k < 80; ++k) {
    multitone.push_back(40.0 + k * (19000.0 - 40.0) / 79.0);
  }
  std::printf("%-14s %-10s %-22s %-22s\n", "", "", "filtered", "unfiltered (before)");
  std::printf("%-14s %-10s %-22s %-22s\n", "rates", "tone", "level    strongest other",
              "level    strongest other");
  for (const auto& [from, to] : {std::pair{44100u, 48000u}, std::pair{48000u, 44100u}}) {
    for (const double hz : {1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 0.0}) {
      const std::vector<double> tones = hz > 0.0 ? std::vector<double>{hz} : multitone;
      const double amplitude = hz > 0.0 ? 0.5 : 0.01;
      const auto filtered = measure(from, to, tones, amplitude, true);
      const auto linear = measure(from, to, tones, amplitude, false);
      char name[32];
      std::snprintf(name, sizeof name, hz > 0.0 ? "%.0f Hz" : "multitone", hz);
      std::printf("%5u->%-5u    %-10s %+7.3f dB %7.1f dBc    %+7.3f dB %7.1f dBc\n", from, to, name,
                  filtered.level_change_db, filtered.strongest_other_dbc, linear.level_change_db,
                  linear.strongest_other_dbc);
    }
  }
  std::fflush(stdout);
}

// One 1024-frame stereo buffer of music-like audio; cpu_per_audio_second is the share of one
// core the sound thread spends on it.
void render_cost(benchmark::State& state, std::uint32_t from, std::uint32_t to, bool filtered) {
  playback::SharedRuntime shared;
  const auto source = tones_source(from, from * 30, {110.0, 440.0, 3520.0, 12000.0}, 0.2);
  play(shared, source, to, filtered);
  std::vector<float> buffer(kBufferFrames * 2);
  for (auto _ : state) {
    playback::render_output_f32(shared, buffer);
    benchmark::DoNotOptimize(buffer.data());
    if (shared.with([](playback::PlaybackRuntime& r) {
          return r.status != playback::PlaybackStatus::Playing;
        })) {
      play(shared, source, to, filtered);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBufferFrames);
  // CPU seconds per second of audio, in percent of one core.
  state.counters["core_pct"] = benchmark::Counter(
      static_cast<double>(kBufferFrames) / to / 100.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(render_cost, filtered_44k1_to_48k, 44100, 48000, true);
BENCHMARK_CAPTURE(render_cost, unfiltered_44k1_to_48k, 44100, 48000, false);
BENCHMARK_CAPTURE(render_cost, filtered_48k_to_44k1, 48000, 44100, true);
BENCHMARK_CAPTURE(render_cost, unfiltered_48k_to_44k1, 48000, 44100, false);
BENCHMARK_CAPTURE(render_cost, equal_rates_48k, 48000, 48000, true);

int main(int argc, char** argv) {
  print_quality();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
