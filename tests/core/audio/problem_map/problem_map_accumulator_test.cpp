/*
 * Feeds synthetic signals through a ProblemMapAccumulator and checks the level overview and the
 * issue markers that come out. Most tests run through map_of, which pushes frames in order and
 * then calls finish; of_kind and spans cut the result down to what a test compares. A low sample
 * rate puts window boundaries on round frame numbers, so expected times can be written exactly.
 * Two tests near the end skip the accumulator and hand limit_and_sort_markers a list made by hand.
 */
#include "core/audio/problem_map/problem_map_accumulator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/metrics/test_signals.hpp"
#include "core/audio/numeric/decibels.hpp"
#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::problem_map {
namespace {

using metrics::testing::Noise;
using metrics::testing::SampleFn;

// At 400 Hz a window is 100 frames, 0.25 s.
constexpr std::uint32_t kRate = 400;
constexpr std::size_t kWindow = 100;

// One buffer is overwritten for every frame, so the accumulator cannot rely on its contents once
// push_frame has returned. finish is called on an rvalue, which ends the use of the accumulator,
// and gets the same count of frames that was pushed.
ProblemMapResult map_of(std::uint16_t channels, std::size_t frames, const SampleFn& sample,
                        std::uint32_t rate = kRate) {
  ProblemMapAccumulator accumulator(rate, channels);
  std::vector<double> frame(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::size_t c = 0; c < channels; ++c) {
      frame[c] = sample(f, c);
    }
    accumulator.push_frame(frame, f);
  }
  return std::move(accumulator).finish(frames);
}

// Keeps the order of the result, so tests can compare positions as well as contents. Filtering
// matters because one signal often sets off several kinds, such as an abrupt edge next to the kind
// under test.
std::vector<AudioIssueMarker> of_kind(const ProblemMapResult& result, AudioIssueKind kind) {
  std::vector<AudioIssueMarker> out;
  for (const AudioIssueMarker& m : result.issue_markers) {
    if (m.kind == kind) {
      out.push_back(m);
    }
  }
  return out;
}

// The defaulted equality lets EXPECT_EQ compare whole vectors, so an extra or reordered marker
// fails as surely as a wrong time. Times are compared without a tolerance.
struct Span {
  double start;
  double end;
  bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const std::vector<AudioIssueMarker>& markers) {
  std::vector<Span> out;
  for (const AudioIssueMarker& m : markers) {
    out.push_back({m.start_seconds, m.end_seconds});
  }
  return out;
}

std::size_t window_of(std::size_t frame) {
  return frame / kWindow;
}

// A quarter of 22050 is 5512.5 and must become 5513. A quarter of 2 is 0.5 and must become 1,
// since rounding down would leave a window without frames.
TEST(ProblemMap, WindowLengthIsAQuarterSecondRoundedHalfUp) {
  EXPECT_EQ(ProblemMapAccumulator(44100, 2).window_frames(), 11025U);
  EXPECT_EQ(ProblemMapAccumulator(48000, 2).window_frames(), 12000U);
  EXPECT_EQ(ProblemMapAccumulator(22050, 2).window_frames(), 5513U);
  EXPECT_EQ(ProblemMapAccumulator(2, 2).window_frames(), 1U);
}

TEST(ProblemMap, NoFramesGiveNothing) {
  const ProblemMapResult r = map_of(2, 0, [](std::size_t, std::size_t) { return 0.0; });
  EXPECT_TRUE(r.overview.empty());
  EXPECT_TRUE(r.issue_markers.empty());
}

TEST(ProblemMap, OverviewGroupsWindowsIntoAtMost180Points) {
  struct Case {
    std::size_t frames;
    std::size_t points;
    double first_point_end;
  };
  // The group size is the window count divided by 180, rounded up, and the point count is the
  // windows divided by that size, rounded up again. With 361 windows that gives groups of 3 and
  // 121 points, the last one holding a single window.
  const std::vector<Case> cases = {
      {30, 1, 0.075},              // shorter than one window: one point over the whole file
      {181 * kWindow, 91, 0.5},    // groups of 2
      {360 * kWindow, 180, 0.5},   // still groups of 2
      {361 * kWindow, 121, 0.75},  // groups of 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const ProblemMapResult r = map_of(2, c.frames, [](std::size_t, std::size_t) { return 0.5; });
    ASSERT_EQ(r.overview.size(), c.points);
    EXPECT_EQ(r.overview.front().start_seconds, 0.0);
    EXPECT_EQ(r.overview.front().end_seconds, c.first_point_end);
    // The last group may be short, so its end follows the frame count: 181 windows end at 45.25 s,
    // whereas 91 full groups of 0.5 s would reach 45.5 s.
    EXPECT_EQ(r.overview.back().end_seconds, static_cast<double>(c.frames) / kRate);
    EXPECT_EQ(r.overview.front().peak_dbfs, -6.02);
    EXPECT_EQ(r.overview.front().rms_dbfs, -6.02);
  }
}

TEST(ProblemMap, OverviewLevelsOfAGroup) {
  // Two windows per point: a loud one (peak 1.0 clamped from 1.5) and a silent one.
  const ProblemMapResult r = map_of(1, 181 * kWindow, [](std::size_t f, std::size_t) {
    // The clamp has to apply before squaring too: with 1.5 left as it is, the mean square of a
    // loud window would be 1.25 instead of 0.625.
    return window_of(f) % 2 == 0 ? (f % 2 == 0 ? 1.5 : -0.5) : 0.0;
  });
  ASSERT_EQ(r.overview.size(), 91U);
  EXPECT_EQ(r.overview[0].peak_dbfs, 0.0);
  // mean square (1 + 0.25) / 2 over the loud window, halved by the silent one
  EXPECT_EQ(r.overview[0].rms_dbfs, numeric::amplitude_to_db(std::sqrt(0.3125)));
  // Pairing 181 windows leaves window 180 over. Its number is even, so it is loud, and no silent
  // partner halves its mean square.
  EXPECT_EQ(r.overview.back().rms_dbfs, numeric::amplitude_to_db(std::sqrt(0.625)));  // alone
}

TEST(ProblemMap, ClippingNeedsThreeClippedFramesInAWindow) {
  struct Case {
    std::string name;
    std::uint16_t channels;
    std::function<bool(std::size_t)> clips;  // frame -> clipped
    std::vector<Span> expected;
  };
  const auto in_windows = [](std::vector<std::size_t> windows) {
    // The list is captured by copy because the returned lambda outlives the parameter it was built
    // from. Frames 10 to 12 of each listed window clip, exactly the three that are needed.
    return [windows](std::size_t f) {
      for (const std::size_t w : windows) {
        if (f >= w * kWindow + 10 && f < w * kWindow + 13) {
          return true;
        }
      }
      return false;
    };
  };
  // The stereo case has four clipped samples but two clipped frames, so counting samples would
  // wrongly reach three. Windows 0 and 2 merge into one marker that also covers the clean window
  // 1, ending at 0.75 s; windows 0 and 3 stay two markers.
  const std::vector<Case> cases = {
      {"two clipped frames", 1, [](std::size_t f) { return f == 10 || f == 20; }, {}},
      {"both channels clipping count once",
       2,
       [](std::size_t f) { return f == 10 || f == 20; },
       {}},
      {"three clipped frames", 1, in_windows({1}), {{0.25, 0.5}}},
      {"one clean window between merges", 1, in_windows({0, 2}), {{0.0, 0.75}}},
      {"two clean windows between do not", 1, in_windows({0, 3}), {{0.0, 0.25}, {0.75, 1.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProblemMapResult r = map_of(c.channels, 5 * kWindow, [&](std::size_t f, std::size_t) {
      // The sample is negative and just short of full scale, so detection has to use the magnitude
      // and a threshold slightly below 1.0: -0.01 dBFS is about 0.9989.
      return c.clips(f) ? -0.9995 : 0.0;
    });
    const auto clipping = of_kind(r, AudioIssueKind::SampleClipping);
    EXPECT_EQ(spans(clipping), c.expected);
    for (const AudioIssueMarker& m : clipping) {
      EXPECT_EQ(m.severity, AudioIssueSeverity::Warning);
      // Rounding a tiny negative level can give negative zero, which still compares equal to 0.0.
      EXPECT_EQ(m.value, 0.0);  // -0.0043 dBFS, rounded
      EXPECT_EQ(m.threshold, -0.01);
    }
  }
}

TEST(ProblemMap, ChannelMarkers) {
  struct Case {
    std::string name;
    std::uint16_t channels;
    SampleFn sample;
    std::vector<AudioIssueMarker> expected;
  };
  // Noise whose every window sums to exactly 0, so no offset is found.
  Noise noise(5);
  std::vector<double> a(4 * kWindow);
  std::vector<double> b(4 * kWindow);
  // Each value is followed by its negative, and a window holds an even number of frames, so the
  // pairs cancel inside every window.
  for (std::size_t i = 0; i < a.size(); i += 2) {
    a[i] = 0.5 * noise.next();
    a[i + 1] = -a[i];
    b[i] = 0.5 * noise.next();
    b[i + 1] = -b[i];
  }
  const auto marker = [](AudioIssueKind kind, double start, double end, double value,
                         double threshold) {
    return AudioIssueMarker{kind, severity_of(kind), start, end, value, threshold};
  };
  const auto level = [&](std::size_t first) {  // rounded RMS level of a over one window
    double sum = 0.0;
    for (std::size_t i = first; i < first + kWindow; ++i) {
      sum += a[i] * a[i];
    }
    return numeric::amplitude_to_db(std::sqrt(sum / kWindow));
  };
  // In the imbalance case the silent channel counts as -120 dBFS, hence the + 120.0, and merging
  // two windows keeps the larger difference. In the offset case the noise cancels, which leaves a
  // mean of exactly 0.25.
  const std::vector<Case> cases = {
      {"mono never gets stereo markers", 1, [&](std::size_t f, std::size_t) { return a[f]; }, {}},
      {"a silent second channel is an imbalance, not a phase risk",
       2,
       [&](std::size_t f, std::size_t c) { return c == 0 && f < 2 * kWindow ? a[f] : 0.0; },
       {marker(AudioIssueKind::ChannelImbalance, 0.0, 0.5,
               numeric::round_to(std::max(level(0), level(kWindow)) + 120.0, 100.0), 9.0)}},
      // The weaker window comes first; the merged marker keeps the strongest
      // (most negative) correlation.
      {"phase risk merges by its minimum",
       2,
       [&](std::size_t f, std::size_t c) {
         if (c == 0) {
           return a[f];
         }
         // In window 0 the second channel is half inverted a plus independent noise, a correlation
         // of roughly -0.5 / sqrt(1.25), or -0.45. Window 1 is an exact inversion at -1, and the
         // later windows are identical at +1, which ends the marker at 0.5 s.
         return window_of(f) == 0 ? -0.5 * a[f] + b[f] : (window_of(f) == 1 ? -a[f] : a[f]);
       },
       {marker(AudioIssueKind::PhaseRisk, 0.0, 0.5, -1.0, -0.1)}},
      {"dc offset in an active window",
       1,
       [&](std::size_t f, std::size_t) { return f < kWindow ? 0.25 + 0.1 * a[f] : 0.0; },
       {marker(AudioIssueKind::DcOffset, 0.0, 0.25, 0.25, 0.01)}},
      // -55 dBFS of pure offset: neither active (no offset marker) nor silent.
      {"a window between -60 and -50 dBFS", 1, [](std::size_t, std::size_t) { return 0.0018; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProblemMapResult r = map_of(c.channels, 4 * kWindow, c.sample);
    // This relies on the enum order: the silence and abrupt edge kinds are declared after the four
    // window kinds. Without the filter the silent second half of some signals would add markers of
    // its own.
    std::erase_if(r.issue_markers, [](const AudioIssueMarker& m) {
      return m.kind >= AudioIssueKind::LeadingSilence;  // only the window kinds here
    });
    EXPECT_EQ(r.issue_markers, c.expected);
  }
}

TEST(ProblemMap, SilenceMarkers) {
  struct Case {
    std::string name;
    std::size_t frames;
    std::function<bool(std::size_t)> loud;  // frame -> loud
    std::vector<AudioIssueMarker> expected;
  };
  const auto silence = [](AudioIssueKind kind, double start, double end, double value) {
    return AudioIssueMarker{kind, AudioIssueSeverity::Info, start, end, value, 0.5};
  };
  // Silence of 199 frames lasts 0.4975 s and stays unreported, while 200 frames reach the 0.5 s
  // threshold. The last case is reported although its two silent windows hold just 101 frames:
  // 0.2525 s is written as 0.25, and the end, 501 / 400 = 1.2525, as 1.253.
  const std::vector<Case> cases = {
      {"an entirely silent file is leading silence only",
       2 * kWindow,
       [](std::size_t) { return false; },
       {silence(AudioIssueKind::LeadingSilence, 0.0, 0.5, 0.5)}},
      {"too short to report", 2 * kWindow - 1, [](std::size_t) { return false; }, {}},
      {"silence before the music",
       5 * kWindow,
       [](std::size_t f) { return f >= 3 * kWindow; },
       {silence(AudioIssueKind::LeadingSilence, 0.0, 0.75, 0.75)}},
      {"one silent window at the end",
       4 * kWindow,
       [](std::size_t f) { return f < 3 * kWindow; },
       {}},
      {"two silent windows at the end",
       5 * kWindow,
       [](std::size_t f) { return f < 3 * kWindow; },
       {silence(AudioIssueKind::TrailingSilence, 0.75, 1.25, 0.5)}},
      {"a short last window in the tail",
       5 * kWindow + 1,
       [](std::size_t f) { return f < 4 * kWindow; },
       {silence(AudioIssueKind::TrailingSilence, 1.0, 1.253, 0.25)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loud frames alternate in sign (no offset); quiet ones sit at -66 dBFS,
    // which counts as silent.
    ProblemMapResult r = map_of(1, c.frames, [&](std::size_t f, std::size_t) {
      // A loud level of 0.05 is about -26 dBFS, well above silence but below the abrupt edge
      // threshold of -21.94 dBFS. That keeps edge markers out, so the whole list can be compared
      // unfiltered.
      return c.loud(f) ? (f % 2 == 0 ? 0.05 : -0.05) : 0.0005;
    });
    EXPECT_EQ(r.issue_markers, c.expected);
  }
}

TEST(ProblemMap, AbruptEdges) {
  // The first frame is quiet, the second at full scale: no abrupt start.
  const ProblemMapResult soft_start =
      map_of(1, 10, [](std::size_t f, std::size_t) { return f == 0 ? 0.0799 : 1.0; });
  EXPECT_TRUE(of_kind(soft_start, AudioIssueKind::AbruptStart).empty());
  // An abrupt edge is a point in time, so start and end are equal: 10 frames at 400 Hz end at
  // 0.025 s.
  EXPECT_EQ(of_kind(soft_start, AudioIssueKind::AbruptEnd),
            (std::vector<AudioIssueMarker>{
                {AudioIssueKind::AbruptEnd, AudioIssueSeverity::Info, 0.025, 0.025, 0.0, -21.94}}));

  const ProblemMapResult both = map_of(
      2, 44100, [](std::size_t, std::size_t c) { return c == 1 ? -0.5 : 0.08; }, 44100);
  // The louder channel decides, by magnitude: -0.5 gives -6.02 dBFS, although the first channel
  // stays at 0.08.
  EXPECT_EQ(of_kind(both, AudioIssueKind::AbruptStart),
            (std::vector<AudioIssueMarker>{
                {AudioIssueKind::AbruptStart, AudioIssueSeverity::Info, 0.0, 0.0, -6.02, -21.94}}));
  EXPECT_EQ(spans(of_kind(both, AudioIssueKind::AbruptEnd)), (std::vector<Span>{{1.0, 1.0}}));
}

TEST(ProblemMap, FramesOfTheWrongWidthAreIgnored) {
  const auto sample = [](std::size_t f, std::size_t) { return f % 7 == 0 ? 1.0 : 0.2; };
  ProblemMapAccumulator accumulator(kRate, 2);
  const std::vector<double> stray = {1.0, 1.0, 1.0};
  for (std::size_t f = 0; f < 3 * kWindow; ++f) {
    // A frame that is too narrow and one that is too wide surround each valid frame under the same
    // index. Their full-scale samples would raise levels and clip counts if they were taken in.
    accumulator.push_frame(std::span<const double>(stray.data(), 1), f);
    accumulator.push_frame(std::vector<double>{sample(f, 0), sample(f, 1)}, f);
    accumulator.push_frame(stray, f);
  }
  const ProblemMapResult r = std::move(accumulator).finish(3 * kWindow);
  const ProblemMapResult expected = map_of(2, 3 * kWindow, sample);
  EXPECT_EQ(r.overview, expected.overview);
  EXPECT_EQ(r.issue_markers, expected.issue_markers);
}

// Of 60 markers 48 survive. The ten infos go first although they start earlier, then the two
// latest warnings, so the starts left are 10.0 to 57.0.
TEST(ProblemMap, LimitKeepsTheEarliestWarnings) {
  std::vector<AudioIssueMarker> markers;
  for (int i = 0; i < 10; ++i) {  // infos, all earlier than every warning
    markers.push_back(
        {AudioIssueKind::DcOffset, AudioIssueSeverity::Info, 0.1 * i, 0.1 * i, 0.1, 0.01});
  }
  for (int i = 49; i >= 0; --i) {  // warnings, created latest first
    markers.push_back({AudioIssueKind::SampleClipping, AudioIssueSeverity::Warning, 10.0 + i,
                       10.0 + i, 0.0, -0.01});
  }
  limit_and_sort_markers(markers);
  ASSERT_EQ(markers.size(), 48U);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    EXPECT_EQ(markers[i].severity, AudioIssueSeverity::Warning);
    EXPECT_EQ(markers[i].start_seconds, 10.0 + static_cast<double>(i));
  }
}

// SampleClipping is declared before PhaseRisk in the enum but was created after it here, so the
// result shows that ties are not broken by kind. A sort that did not preserve order could swap
// them.
TEST(ProblemMap, EqualStartsKeepWarningsFirstThenCreationOrder) {
  const auto at_zero = [](AudioIssueKind kind) {
    return AudioIssueMarker{kind, severity_of(kind), 0.0, 0.0, 0.0, 0.0};
  };
  std::vector<AudioIssueMarker> markers = {
      at_zero(AudioIssueKind::LeadingSilence), at_zero(AudioIssueKind::AbruptStart),
      at_zero(AudioIssueKind::PhaseRisk), at_zero(AudioIssueKind::SampleClipping)};
  limit_and_sort_markers(markers);
  std::vector<AudioIssueKind> kinds;
  for (const AudioIssueMarker& m : markers) {
    kinds.push_back(m.kind);
  }
  EXPECT_EQ(kinds, (std::vector<AudioIssueKind>{
                       AudioIssueKind::PhaseRisk, AudioIssueKind::SampleClipping,
                       AudioIssueKind::LeadingSilence, AudioIssueKind::AbruptStart}));
}

// Without a rate no frame has a time, so even full-scale input must give an empty result.
TEST(ProblemMap, ZeroRateGivesNothing) {
  const ProblemMapResult r = map_of(
      2, 1000, [](std::size_t, std::size_t) { return 1.0; }, 0);
  EXPECT_TRUE(r.overview.empty());
  EXPECT_TRUE(r.issue_markers.empty());
}

}  // namespace
}  // namespace quenbar::audio::problem_map
