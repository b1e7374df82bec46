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

// Gathers 250 ms window statistics while frames arrive; markers and the
// overview strip are decided once, in finish, over the whole list of windows.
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

  std::uint32_t sample_rate_;
  std::uint16_t channels_;
  std::uint64_t window_frames_;
  RawWindow current_window_;
  std::vector<RawWindow> windows_;
  std::optional<double> first_frame_peak_;
  double last_frame_peak_ = 0.0;
};

// Groups the windows into at most 180 points; empty without windows or rate.
std::vector<AudioOverviewPoint> build_overview(const std::vector<RawWindow>& windows,
                                               std::uint32_t sample_rate);

// Keeps the 48 most important markers (warnings first, then earliest) and
// returns them in start order.
void limit_and_sort_markers(std::vector<AudioIssueMarker>& markers);

}  // namespace quenbar::audio::problem_map
