/*
 * Runs the same audio through two accumulators, one with helpers and one without, and requires
 * exactly equal lists and final results. Both get identical pushes, stop at a chosen frame for a
 * first comparison, then take the rest and are finished. Stream lengths and stopping points sit
 * around the edges of a frame, of a batch and of the 180 s limit. A last test destroys
 * accumulators that still have helpers and were never finished.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"
#include "core/audio/musical_inspector/test_signals.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

// Interleaved frames of `channels` channels made from a mono signal, each
// channel scaled and shifted differently, so the mix to mono matters.
std::vector<double> spread(const std::vector<double>& mono, std::uint16_t channels) {
  std::vector<double> interleaved;
  interleaved.reserve(mono.size() * channels);
  for (const double sample : mono) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      // With a sample of 0.5, channel 0 gets 0.5 and channel 1 gets 0.36. From channel 4 on the
      // factor is negative, so those channels are inverted.
      interleaved.push_back(sample * (1.0 - 0.3 * c) + 0.01 * c);
    }
  }
  return interleaved;
}

// The span must hold whole frames and frames_per_push must not be zero, or the loop would never
// advance.
void push_in_pieces(MusicalAnalysisAccumulator& accumulator, std::span<const double> interleaved,
                    std::size_t frames_per_push) {
  // Counted in values, not frames, so that no push ends between two channels of one frame.
  const std::size_t piece = frames_per_push * accumulator.channels();
  for (std::size_t i = 0; i < interleaved.size(); i += piece) {
    accumulator.push_frames(interleaved.subspan(i, std::min(piece, interleaved.size() - i)));
  }
}

// Compares doubles with no tolerance, so even a different order of summing can fail it. Unless the
// 180 s are in, call analyse_complete_frames on the shared accumulator first.
void expect_same_lists(const MusicalAnalysisAccumulator& shared,
                       const MusicalAnalysisAccumulator& inline_only) {
  EXPECT_EQ(shared.frames_seen(), inline_only.frames_seen());
  EXPECT_EQ(shared.frame_energies(), inline_only.frame_energies());
  EXPECT_EQ(shared.spectral_flux(), inline_only.spectral_flux());
  EXPECT_EQ(shared.onset_strength(), inline_only.onset_strength());
  EXPECT_EQ(shared.chroma_sums(), inline_only.chroma_sums());
  EXPECT_EQ(shared.chroma_frames(), inline_only.chroma_frames());
  EXPECT_EQ(shared.head_samples(), inline_only.head_samples());
  EXPECT_EQ(shared.tail_samples(), inline_only.tail_samples());
}

// At 8000 Hz a frame is 2048 samples and the hop 320, so a batch of 32
// frames spans 31 hops and one frame.
constexpr std::uint32_t rate = 8000;
// That is 9920 + 2048 = 11968 samples; another 320 complete a 33rd frame.
constexpr std::size_t batch_span = 31 * 320 + 2048;

TEST(MusicalAnalysisSpectrumHelpers, GiveTheSameBitsAsAnalysingOnTheCallingThread) {
  struct Case {
    const char* name;
    std::vector<double> mono;
    std::uint16_t channels;
    std::size_t frames_per_push;
    // Frames pushed before the lists are first compared.
    std::size_t first_part;
  };
  // Generates a second more than needed and cuts it to the exact count, so resize never pads with
  // zeros. For 2000 samples it makes 1.25 s, about 10000, and keeps 2000.
  const auto frames = [](std::size_t count) {
    std::vector<double> samples =
        test_signals::drum_pattern(128.0, static_cast<double>(count) / rate + 1.0, rate);
    samples.resize(count);
    return samples;
  };
  const std::size_t limit = 180 * rate;
  // Several stopping points fall one sample before something completes: 2047 for the first frame,
  // batch_span + 319 for the 33rd, limit - 1 for the 180 s.
  const Case cases[] = {
      {"shorter than one frame", frames(2000), 1, 1, 1000},
      {"exactly one frame", frames(2048), 2, 4096, 2047},
      {"one frame short of a batch", frames(batch_span - 320), 2, 4096, 5000},
      {"exactly one batch", frames(batch_span), 2, 4096, batch_span},
      {"one batch and one frame", frames(batch_span + 320), 1, 1000, batch_span + 319},
      {"a partial last batch, six channels, odd pushes", frames(5 * batch_span + 7777), 6, 333,
       2 * batch_span + 5},
      {"whole batches, pushed one frame at a time", frames(3 * batch_span + 31 * 320), 2, 1,
       batch_span + 1},
      {"clicks", test_signals::click_track(97.0, 12.0, rate), 2, 4093, 50000},
      {"past 180 s in one run", frames(limit + 12345), 2, 4096, limit / 2},
      {"up to a sample before 180 s, then past it", frames(limit + 3 * rate), 1, 65537, limit - 1},
  };
  for (const Case& c : cases) {
    for (const std::size_t helpers : {1U, 3U}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << helpers << " helpers");
      const std::vector<double> interleaved = spread(c.mono, c.channels);
      const std::span<const double> all(interleaved);
      // Scaled by the channel count so that the cut falls between frames: 2047 stereo frames are
      // 4094 values.
      const std::size_t split = c.first_part * c.channels;
      MusicalAnalysisAccumulator inline_only(rate, c.channels);
      MusicalAnalysisAccumulator shared(rate, c.channels, helpers);

      push_in_pieces(inline_only, all.first(split), c.frames_per_push);
      push_in_pieces(shared, all.first(split), c.frames_per_push);
      // Brings the shared lists up to date before comparing, as complete frames may not yet fill a
      // batch.
      shared.analyse_complete_frames();
      expect_same_lists(shared, inline_only);

      // Pushing goes on after the early analysis, so the shared accumulator must carry on from a
      // batch that was cut short.
      push_in_pieces(inline_only, all.subspan(split), c.frames_per_push);
      push_in_pieces(shared, all.subspan(split), c.frames_per_push);
      if (shared.frames_seen() >= limit) {
        // Every frame of the 180 s is analysed once they are in.
        expect_same_lists(shared, inline_only);
      }
      shared.analyse_complete_frames();
      expect_same_lists(shared, inline_only);
      // Comes last, since finishing ends the stream for both.
      EXPECT_EQ(shared.finish(), inline_only.finish());
    }
  }
}

// Has no expectation of its own: it passes if destruction returns, and a helper left waiting would
// show as a hang or a crash.
TEST(MusicalAnalysisSpectrumHelpers, EndWithTheAccumulatorWhenItIsNeverFinished) {
  const std::vector<double> interleaved = spread(test_signals::drum_pattern(120.0, 4.0, rate), 2);
  // Nothing, exactly the first batch, and the whole stream.
  for (const std::size_t pushed : {std::size_t{0}, batch_span, interleaved.size() / 2}) {
    SCOPED_TRACE(pushed);
    // Declared inside the loop, so it is destroyed at the end of each turn, right after the
    // pushes.
    MusicalAnalysisAccumulator accumulator(rate, 2, 3);
    push_in_pieces(accumulator, std::span<const double>(interleaved).first(pushed * 2), 4096);
  }
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
