/*
 * Checks that moving the consumers off the caller's thread leaves the result unchanged, and that
 * the engine's threads end with it. An engine placed on the caller's thread supplies the expected
 * result; others get the same samples in one push, or in uneven pieces with a move half-way. The
 * second test counts the threads of the whole process, so it needs a process where nothing else
 * starts or stops one meanwhile.
 */
#include "core/audio/metrics/consumer_worker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/metrics/test_signals.hpp"

namespace quenbar::audio::metrics {
namespace {

using testing::interleaved;
using testing::Noise;

// Linux lists one directory entry per thread of the process. The main thread is included, so
// callers compare against an earlier count, not zero.
std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The feature test sits in its own nested #if because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check on the same line.
#define QUENBAR_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(QUENBAR_THREAD_SANITIZER)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

// A joined thread may stay listed for a moment while the kernel reaps it.
bool settles_at(std::size_t threads) {
  // Waits at least two seconds in total before giving up, but returns on the first exact match.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (thread_count() == threads) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Noise with a beat, some clipping and a few non-finite samples, so every
// consumer has work and the musical inspector finds a tempo in longer streams.
std::vector<double> material(std::uint32_t rate, std::uint16_t channels, std::size_t frames) {
  Noise noise(channels + rate);
  // Half a second of frames; at 44100 Hz that is 22050, of which the first 2756 are loud. The
  // lower bound of 1 keeps the modulo below from dividing by zero at very low rates.
  const std::size_t beat = std::max<std::size_t>(rate / 2, 1);
  return interleaved(frames, channels, [&](std::size_t f, std::size_t c) {
    // Tests the interleaved sample index. In stereo, index 11 is frame 5 and becomes infinity,
    // while index 15849 is frame 7924 and becomes NaN.
    if ((f * channels + c) % 7919 == 11) {
      return (f % 2 == 0) ? std::numeric_limits<double>::quiet_NaN()
                          : std::numeric_limits<double>::infinity();
    }
    const double hit = f % beat < beat / 8 ? 1.4 : 0.2;
    return hit * noise.next();
  });
}

// Pushes the samples in uneven pieces, frame by frame at times, asking for
// the loudness blocks on the way (which hands over part-filled blocks).
void push_unevenly(AnalysisAccumulator& accumulator, const std::vector<double>& samples,
                   std::uint16_t channels) {
  std::size_t offset = 0;
  for (std::size_t piece = 1; offset < samples.size(); ++piece) {
    // Gives 1 to 9000 frames: 7718, 6435 and 5152 for the first three pieces.
    const std::size_t frames = (piece * 7717) % 9000 + 1;
    // The last piece is cut to what is left. Both operands are multiples of the channel count when
    // the input holds whole frames, so no piece splits a frame.
    const std::size_t n = std::min(frames * channels, samples.size() - offset);
    if (piece % 3 == 0) {
      for (std::size_t i = 0; i + channels <= n; i += channels) {
        accumulator.push_frame(std::span<const double>(samples.data() + offset + i, channels));
      }
    } else {
      accumulator.push_frames(std::span<const double>(samples.data() + offset, n));
    }
    if (piece % 5 == 0) {
      (void)accumulator.momentary_blocks();
    }
    offset += n;
  }
}

TEST(ConsumerWorker, WorkerThreadGivesTheSameResultAsTheCallersThread) {
  struct Case {
    std::string name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::size_t frames;
  };
  // The inspector computes spectra over the first 180 s only; the 1000 Hz
  // streams run past that.
  const std::vector<Case> cases = {
      {"shorter than one block", 44100, 2, 1500},
      {"exactly one block", 44100, 2, 2048},
      {"stereo, 10 s", 44100, 2, 10 * 44100},
      {"mono past the spectrum span", 1000, 1, 200 * 1000},
      {"six channels past the spectrum span", 1000, 6, 185 * 1000},
      {"three channels", 22050, 3, 20 * 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> samples = material(c.rate, c.channels, c.frames);

    AnalysisAccumulator inline_engine(c.rate, c.channels, ConsumerPlacement::caller_thread);
    inline_engine.push_frames(samples);
    const AudioAnalysisResult expected = std::move(inline_engine).finish();
    // Guards the comparisons below: two results that both lack a musical analysis would agree
    // without testing it.
    ASSERT_TRUE(expected.musical_analysis.has_value());
    EXPECT_FALSE(expected.overview.empty());

    AnalysisAccumulator blocks(c.rate, c.channels);
    blocks.push_frames(samples);
    EXPECT_EQ(std::move(blocks).finish(), expected);

    // Moved half-way, as a caller may move it between threads.
    auto uneven = std::make_unique<AnalysisAccumulator>(c.rate, c.channels);
    // Halves the frame count before scaling back to samples, so the cut falls between frames.
    const std::size_t half = samples.size() / c.channels / 2 * c.channels;
    push_unevenly(*uneven, std::vector<double>(samples.begin(), samples.begin() + half),
                  c.channels);
    std::optional<AnalysisAccumulator> moved(std::move(*uneven));
    // Destroys the moved-from engine before more samples arrive, so the new one cannot depend on
    // the old object still being there.
    uneven.reset();
    push_unevenly(*moved, std::vector<double>(samples.begin() + half, samples.end()), c.channels);
    EXPECT_EQ(std::move(*moved).finish(), expected);
  }
}

TEST(ConsumerWorker, DroppingTheEngineWithoutFinishStopsItsThread) {
  if (kUnderThreadSanitizer) {
    GTEST_SKIP() << "ThreadSanitizer starts a thread of its own, so the process's count moves";
  }
  const std::vector<double> samples = material(44100, 2, 20 * 44100);
  // Taken before this test creates an engine, as the baseline for the checks below.
  const std::size_t before = thread_count();
  struct Case {
    std::string name;
    std::size_t frames;
  };
  for (const Case& c : std::vector<Case>{{"nothing pushed", 0},
                                         {"part of a block", 1000},
                                         {"mid-stream, queue busy", 20 * 44100}}) {
    SCOPED_TRACE(c.name);
    {
      AnalysisAccumulator accumulator(44100, 2);
      // Two values per frame, so 1000 frames take the first 2000 samples.
      accumulator.push_frames(std::span<const double>(samples).first(c.frames * 2));
      // A stream shorter than one block never needed the thread.
      EXPECT_EQ(thread_count() > before, c.frames >= 2048);
    }
    EXPECT_TRUE(settles_at(before));
  }
  {
    // Here the engine is still in scope when the count is checked, so finish itself must have
    // ended the thread, not the destructor.
    AnalysisAccumulator finished(44100, 2);
    finished.push_frames(samples);
    (void)std::move(finished).finish();
    EXPECT_TRUE(settles_at(before));
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
