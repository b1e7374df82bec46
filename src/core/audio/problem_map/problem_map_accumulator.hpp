#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/audio/problem_map/audio_issue_marker.hpp"
#include "core/audio/problem_map/audio_overview_point.hpp"
#include "core/audio/problem_map/raw_window.hpp"

namespace quenbar::audio::problem_map {

inline constexpr std::size_t kMaxOverviewPoints = 180;
inline constexpr std::size_t kMaxIssueMarkers = 48;

struct ProblemMapResult {
  std::vector<AudioOverviewPoint> overview;
  std::vector<AudioIssueMarker> issue_markers;
};

// What the overview strip needs of one 250 ms window. Its points group the windows by a
// count that is known only at the end, so these are kept for every window (40 bytes
// each, about 0.6 MB per hour of audio).
struct OverviewWindow {
  std::uint64_t start_frame = 0;
  std::uint64_t frames = 0;
  std::uint64_t samples = 0;
  double peak = 0.0;
  double sum_squares = 0.0;
};

// Where the silent windows at either end of the stream lie, followed window by window.
struct SilenceRuns {
  std::size_t windows = 0;
  // The silent windows at the start and the end of the first sound.
  std::size_t leading = 0;
  std::uint64_t leading_end = 0;
  // The silent windows since the last sound, and where they start.
  std::size_t trailing = 0;
  std::uint64_t trailing_start = 0;
  std::uint64_t last_end = 0;

  void add(std::uint64_t start, std::uint64_t end, bool silent) {
    if (silent) {
      if (leading == windows) {
        ++leading;
        leading_end = end;
      }
      if (trailing == 0) {
        trailing_start = start;
      }
      ++trailing;
    } else {
      trailing = 0;
    }
    ++windows;
    last_end = end;
  }
};

// Gathers 250 ms window statistics while frames arrive. Each window's markers are
// found as it closes; the overview strip, the silent ends and the choice of markers
// are decided once, in finish.
class ProblemMapAccumulator {
 public:
  ProblemMapAccumulator(std::uint32_t sample_rate, std::uint16_t channels);

  // frame_index counts accepted frames from 0. A frame of the wrong width is ignored.
  void push_frame(std::span<const double> frame, std::uint64_t frame_index);

  // `frames` consecutive interleaved frames (frames times channels samples),
  // the first with index first_index; the same as pushing them one by one.
  void push_frames(const double* interleaved, std::size_t frames, std::uint64_t first_index);

  // total_frames is the number of frames added.
  ProblemMapResult finish(std::uint64_t total_frames) &&;

  std::uint64_t window_frames() const { return window_frames_; }

 private:
  template <std::size_t kChannels>
  void add_frames(const double* samples, std::size_t frames, std::uint64_t first_index);
  void add_stereo_frames(const double* samples, std::size_t frames, std::uint64_t first_index);
  void note_edge_frames(const double* first, const double* last);
  void close_window(std::uint64_t frame_index);
  void take_window(const RawWindow& w);

  std::uint32_t sample_rate_;
  std::uint16_t channels_;
  std::uint64_t window_frames_;
  RawWindow current_window_;
  std::vector<OverviewWindow> overview_windows_;
  std::vector<AudioIssueMarker> markers_;
  SilenceRuns silence_runs_;
  std::optional<double> first_frame_peak_;
  double last_frame_peak_ = 0.0;
};

// Groups the windows into at most 180 points; empty without windows or rate.
std::vector<AudioOverviewPoint> build_overview(std::span<const OverviewWindow> windows,
                                               std::uint32_t sample_rate);

// Keeps the 48 most important markers (warnings first, then earliest) and
// returns them in start order.
void limit_and_sort_markers(std::vector<AudioIssueMarker>& markers);

}  // namespace quenbar::audio::problem_map
