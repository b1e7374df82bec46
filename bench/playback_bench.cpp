// The player: loading a 10-minute file (decode and measurement) while the state is polled as
// the interface does, and rendering output buffers.
//   load: seconds per load; longest_state_ms: the slowest state answer during the loads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/playback/playback_engine.hpp"
#include "core/audio/playback/render_output.hpp"
#include "core/commands/audio.hpp"

namespace {

namespace playback = quenbar::audio::playback;

// A 16-bit stereo WAV at 44.1 kHz: a tone with a slow level change, written once.
std::string ten_minute_wav() {
  // The static local runs this lambda on the first call only, so later calls get the same path
  // without writing the file again.
  static const std::string path = [] {
    const std::uint32_t rate = 44100;
    const std::size_t frames = std::size_t{rate} * 600;
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The level swings between 0.1 and 0.5 over 30 s, so samples stay within about half of full
      // scale and fit 16 bits.
      const double level = 0.3 + 0.2 * std::sin(2.0 * std::numbers::pi * t / 30.0);
      const auto v =
          static_cast<std::int16_t>(32767.0 * level * std::sin(2.0 * std::numbers::pi * 440.0 * t));
      samples[2 * i] = v;
      samples[2 * i + 1] = v;
    }
    const std::string file = "/tmp/quenbar-playback-bench-" + std::to_string(::getpid()) + ".wav";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // Writes the low byte first, as WAV fields require: 44100 is 0xAC44 and goes out as 44 AC 00
    // 00 in four bytes.
    const auto put = [out](std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), out);
      }
    };
    // 26,460,000 frames of two 2-byte samples make 105,840,000 bytes, well within the 32-bit size
    // field.
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, out);
    // The RIFF size leaves out its own first 8 bytes, so it is the remaining 36 header bytes plus
    // the data.
    put(36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, out);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    std::fwrite("data", 1, 4, out);
    put(data, 4);
    std::fwrite(samples.data(), 2, samples.size(), out);
    std::fclose(out);
    return file;
  }();
  // Registered after path is constructed, so at exit the handler runs before path is destroyed.
  // The lambda can name path without a capture because path is static.
  static const bool removed_at_exit = [] {
    return std::atexit([] { std::remove(path.c_str()); }) == 0;
  }();
  (void)removed_at_exit;
  return path;
}

void BM_LoadTenMinutesWhilePolling(benchmark::State& state) {
  const std::string path = ten_minute_wav();
  double longest_state = 0.0;
  for (auto _ : state) {
    // A new engine per iteration keeps one load from building on the state of the one before.
    playback::PlaybackEngine engine;
    std::atomic<bool> done = false;
    std::thread loader([&] {
      quenbar::commands::audio::load_playback_path(engine, playback::PlaybackSlotId::A, path);
      done = true;
    });
    while (!done) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(engine.state());
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      longest_state = std::max(longest_state, took.count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread refers to engine and done, so it must be joined before both go out of scope.
    loader.join();
  }
  state.counters["longest_state_ms"] = longest_state;
}
BENCHMARK(BM_LoadTenMinutesWhilePolling)->Unit(benchmark::kMillisecond)->Iterations(3);

// One 512-frame stereo buffer of a 44.1 kHz file on a 48 kHz device, through its resampler.
void BM_RenderBuffer(benchmark::State& state) {
  playback::SharedRuntime shared;
  shared.with([](playback::PlaybackRuntime& r) {
    auto source = std::make_shared<playback::PlaybackSource>();
    source->sample_rate = 44100;
    source->channels = 2;
    source->samples.assign(44100 * 2 * 60, 0.25f);
    source->integrated_lufs = -12.0;
    r.slot_a.source = source;
    // Both slots share one source, which is 60 s of a constant 0.25 in two channels.
    r.slot_b.source = source;
    r.loudness_match_enabled = true;
    r.status = playback::PlaybackStatus::Playing;
    std::vector<std::unique_ptr<playback::Resampler>> dropped;
    r.prepare_resamplers(dropped);
  });
  std::vector<float> buffer(512 * 2);
  for (auto _ : state) {
    playback::render_output_f32(shared, buffer);
    benchmark::DoNotOptimize(buffer.data());
    // A long run plays the 60 s to the end. Rewinding slot A and setting Playing again keeps later
    // iterations rendering audio; this check is part of the measured time.
    shared.with([](playback::PlaybackRuntime& r) {
      if (r.status != playback::PlaybackStatus::Playing) {
        r.slot_a.position_frames = 0.0;
        r.status = playback::PlaybackStatus::Playing;
      }
    });
  }
  // Counts frames, not samples, so the reported rate divided by the device rate gives the multiple
  // of real time.
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RenderBuffer);

}  // namespace

BENCHMARK_MAIN();
