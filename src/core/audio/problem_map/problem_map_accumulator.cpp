/*
 * Turns a stream of interleaved frames into timed issue markers and a strip of overview points.
 * Frames are summed into one current window of about a quarter second; a full window is closed,
 * which yields its markers, updates the runs of silence and keeps a short record of its levels.
 * Finishing takes the last partial window, groups the records into points, adds the silence and
 * abrupt-edge markers and cuts the list to its limit. Windows must be closed in stream order,
 * since merging markers and following silence both build on the windows before.
 */
#include "core/audio/problem_map/problem_map_accumulator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/audio/numeric/decibels.hpp"
#include "core/audio/numeric/rounding.hpp"
#include "core/audio/numeric/sample_clamp.hpp"

namespace quenbar::audio::problem_map {

namespace {

using numeric::amplitude_to_db;
using numeric::clamp_unit;
using numeric::kSilenceDb;
using numeric::round_to;

constexpr std::uint64_t kMaxFrame = std::numeric_limits<std::uint64_t>::max();

// 0.999 is about -0.0087 dB, so a sample counts as clipped slightly before it reaches full scale.
constexpr double kClipMagnitude = 0.999;
constexpr std::uint64_t kClippedFramesForMarker = 3;
// Only reported beside a clipping marker; the decision rests on kClipMagnitude and the number of
// clipped frames.
constexpr double kClippingThresholdDb = -0.01;
// A window above -60 dB and up to -50 dB is neither active nor silent: it gets no phase, balance
// or offset marker, yet it ends a run of silence.
constexpr double kActiveAboveDb = -50.0;
constexpr double kSilentAtOrBelowDb = -60.0;
constexpr double kPhaseRiskCorrelation = -0.1;
constexpr double kImbalanceDb = 9.0;
constexpr double kDcOffset = 0.01;
constexpr double kMinimumSilenceSeconds = 0.5;
constexpr double kWindowSeconds = 0.25;
// A marker absorbs a hit that starts at most this long after it ends, which
// bridges one clean 250 ms window but not two.
constexpr double kMergeGapSeconds = 0.275;
constexpr double kAbruptEdgePeak = 0.08;
// Reported with the abrupt-edge markers: the same peak in dBFS, rounded as their values are.
constexpr double kAbruptEdgeThresholdDb = numeric::constant_amplitude_to_db(kAbruptEdgePeak);

// Compares b with the room left above a, because testing a + b itself would come too late: the
// unsigned sum would already have wrapped.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > kMaxFrame - a ? kMaxFrame : a + b;
}

std::uint64_t end_frame(const RawWindow& w) {
  return saturating_add(w.start_frame, w.frames);
}

std::uint64_t end_frame(const OverviewWindow& w) {
  return saturating_add(w.start_frame, w.frames);
}

// The rate must not be 0; callers reach this only after testing for that.
double seconds_of(std::uint64_t frame, std::uint32_t sample_rate) {
  return static_cast<double>(frame) / static_cast<double>(sample_rate);
}

// Windows that follow each other share a boundary frame, and as both sides round it here in the
// same way, the end of one equals the start of the next exactly.
double rounded_seconds(std::uint64_t frame, std::uint32_t sample_rate) {
  return round_to(seconds_of(frame, sample_rate), 1000.0);
}

// The level of a mean square: 20 log10 of its square root, -120 when not above 0.
double rms_level(double mean_square) {
  return mean_square > 0.0 ? amplitude_to_db(std::sqrt(mean_square)) : kSilenceDb;
}

// The mean runs over the samples of all channels together, so one loud channel beside a silent one
// gives half the mean square of the loud one.
double mean_square(const RawWindow& w) {
  return w.samples == 0 ? 0.0 : w.sum_squares / static_cast<double>(w.samples);
}

bool is_active(const RawWindow& w) {
  const double ms = mean_square(w);
  return w.samples > 0 && ms != 0.0 && rms_level(ms) > kActiveAboveDb;
}

bool is_silent(const RawWindow& w) {
  const double ms = mean_square(w);
  return w.samples == 0 || ms == 0.0 || rms_level(ms) <= kSilentAtOrBelowDb;
}

AudioIssueMarker make_marker(AudioIssueKind kind, double start, double end, double value,
                             double threshold) {
  return AudioIssueMarker{kind, severity_of(kind), start, end, value, threshold};
}

// Extends the newest close-enough marker of the same kind, or starts a new one.
void add_hit(std::vector<AudioIssueMarker>& markers, AudioIssueKind kind, double start, double end,
             double value, double threshold) {
  // Searches backwards because markers of different kinds are mixed in one list. With a marker
  // ending at 1.0 s, a hit starting at 1.25 s leaves a gap of 0.25 and extends it, while one
  // starting at 1.5 s leaves 0.5 and gets a marker of its own.
  for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
    if (it->kind != kind || start - it->end_seconds > kMergeGapSeconds) {
      continue;
    }
    // Moving only the end makes the marker cover a bridged clean window as well.
    it->end_seconds = end;
    if (!it->value) {
      it->value = value;
    } else if (kind == AudioIssueKind::PhaseRisk) {
      // The strongest negative correlation is the one worth showing.
      it->value = std::min(*it->value, value);
    } else {
      // For the other kinds a larger value is the worse one, so the marker shows the worst window
      // it covers.
      it->value = std::max(*it->value, value);
    }
    return;
  }
  markers.push_back(make_marker(kind, start, end, value, threshold));
}

// Derives up to four hits from one finished window. Clipping is judged at any level, the other
// three only in an active window, where the ratios and means are not dominated by near silence.
void add_window_markers(const RawWindow& w, std::uint16_t channels, std::uint32_t sample_rate,
                        std::vector<AudioIssueMarker>& markers) {
  const double start = rounded_seconds(w.start_frame, sample_rate);
  const double end = rounded_seconds(end_frame(w), sample_rate);
  const bool active = is_active(w);

  // The clipped frames may lie anywhere in the window and need not be adjacent; a frame clipped in
  // several channels counts once.
  if (w.clipped_frames >= kClippedFramesForMarker) {
    add_hit(markers, AudioIssueKind::SampleClipping, start, end, amplitude_to_db(w.peak),
            kClippingThresholdDb);
  }

  if (active && channels >= 2) {
    const double product = w.channel_sum_squares[0] * w.channel_sum_squares[1];
    // A channel without signal makes the product 0, and the correlation would then divide by zero.
    if (product > 0.0) {
      // Dividing by the root of both energies makes the result independent of level: identical
      // channels give 1, inverted ones -1. The clamp removes rounding error that could push it
      // slightly past either end.
      const double correlation = std::clamp(w.stereo_product_sum / std::sqrt(product), -1.0, 1.0);
      if (correlation <= kPhaseRiskCorrelation) {
        add_hit(markers, AudioIssueKind::PhaseRisk, start, end, round_to(correlation, 1000.0),
                kPhaseRiskCorrelation);
      }
    }

    // Cannot be 0 here, because an active window has samples.
    const auto frames = static_cast<double>(w.frames);
    const double left = rms_level(w.channel_sum_squares[0] / frames);
    const double right = rms_level(w.channel_sum_squares[1] / frames);
    // Only the first two channels are compared. RMS values of 0.5 and 0.1 are about -6 and -20 dB,
    // a difference of 14 that passes the threshold of 9. A side with no signal stands at the
    // silence level, so sound on one side only is found too.
    const double difference = std::abs(left - right);
    if (difference >= kImbalanceDb) {
      add_hit(markers, AudioIssueKind::ChannelImbalance, start, end, round_to(difference, 100.0),
              kImbalanceDb);
    }
  }

  if (active) {
    double offset = 0.0;
    for (const double sum : w.channel_sums) {
      // Taking the magnitude for each channel separately keeps offsets of opposite sign from
      // cancelling.
      offset = std::max(offset, std::abs(sum / static_cast<double>(w.frames)));
    }
    // The exact offset is tested and only the reported value is rounded: 0.0096 would be shown as
    // 0.01 but gives no marker.
    if (offset >= kDcOffset) {
      add_hit(markers, AudioIssueKind::DcOffset, start, end, round_to(offset, 1000.0), kDcOffset);
    }
  }
}

void add_silence_markers(const SilenceRuns& runs, std::uint32_t sample_rate,
                         std::vector<AudioIssueMarker>& markers) {
  // The run starts at frame 0, so its end is also its length, and the same number serves as the
  // end time and the reported value.
  if (runs.leading >= 1) {
    const double end = seconds_of(runs.leading_end, sample_rate);
    if (end >= kMinimumSilenceSeconds) {
      markers.push_back(make_marker(AudioIssueKind::LeadingSilence, 0.0, round_to(end, 1000.0),
                                    round_to(end, 100.0), kMinimumSilenceSeconds));
    }
  }
  // An entirely silent file is reported once, as leading silence.
  if (runs.trailing >= 2 && runs.trailing < runs.windows) {
    const double start = seconds_of(runs.trailing_start, sample_rate);
    const double end = seconds_of(runs.last_end, sample_rate);
    const double length = end - start;
    // The extra window length allows for a short last window. One full window of 0.25 s and a last
    // one of 0.1 s give 0.35 s, which alone would miss the 0.5 s minimum; the marker still reports
    // 0.35.
    if (length + kWindowSeconds >= kMinimumSilenceSeconds) {
      markers.push_back(make_marker(AudioIssueKind::TrailingSilence, round_to(start, 1000.0),
                                    round_to(end, 1000.0), round_to(length, 100.0),
                                    kMinimumSilenceSeconds));
    }
  }
}

}  // namespace

// A window is a quarter of the rate, rounded: 44100 gives 11025 frames. The minimum of 1 matters
// for rates of 0 and 1, which round to 0; with empty windows the loops that add frames would never
// advance.
ProblemMapAccumulator::ProblemMapAccumulator(std::uint32_t sample_rate, std::uint16_t channels)
    : sample_rate_(sample_rate),
      channels_(channels),
      window_frames_(std::max<std::uint64_t>(
          static_cast<std::uint64_t>(std::round(static_cast<double>(sample_rate) / 4.0)), 1)),
      current_window_(0, channels) {}

void ProblemMapAccumulator::push_frame(std::span<const double> frame, std::uint64_t frame_index) {
  if (frame.size() != channels_) {
    return;
  }
  push_frames(frame.data(), 1, frame_index);
}

void ProblemMapAccumulator::push_frames(const double* interleaved, std::size_t frames,
                                        std::uint64_t first_index) {
  // Every other width, 0 included, takes the general path that reads the channel count at run
  // time.
  switch (channels_) {
    case 1:
      add_frames<1>(interleaved, frames, first_index);
      break;
    case 2:
      add_stereo_frames(interleaved, frames, first_index);
      break;
    default:
      add_frames<0>(interleaved, frames, first_index);
      break;
  }
}

// kChannels is the channel count when fixed at compile time, 0 otherwise. The
// statistics of the current window are kept in locals until it closes.
template <std::size_t kChannels>
void ProblemMapAccumulator::add_frames(const double* samples, std::size_t frames,
                                       std::uint64_t first_index) {
  const std::size_t channels = kChannels == 0 ? std::size_t{channels_} : kChannels;
  // Besides saving work, this keeps frames - 1 below from wrapping around.
  if (frames == 0) {
    return;
  }
  note_edge_frames(samples, samples + (frames - 1) * channels);
  std::size_t done = 0;
  while (done < frames) {
    RawWindow& w = current_window_;
    // Takes no more than the current window still needs. With 11000 of 11025 frames held and 100
    // arriving, the first pass adds 25 and closes the window, and the second puts 75 in the next.
    // The result is at least 1, because a full window is replaced at once.
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, window_frames_ - w.frames));

    std::array<double, 2> local_sums{};
    std::array<double, 2> local_sum_squares{};
    double* sums = w.channel_sums.data();
    double* sum_squares = w.channel_sum_squares.data();
    // With a fixed count the loop works on the local arrays; otherwise the pointers keep aiming at
    // the window's own vectors, which have room for any number of channels.
    if constexpr (kChannels != 0) {
      std::copy_n(sums, kChannels, local_sums.data());
      std::copy_n(sum_squares, kChannels, local_sum_squares.data());
      sums = local_sums.data();
      sum_squares = local_sum_squares.data();
    }
    double peak = w.peak;
    double window_sum_squares = w.sum_squares;
    double stereo_product_sum = w.stereo_product_sum;
    std::uint64_t clipped_frames = w.clipped_frames;

    for (std::size_t i = 0; i < n; ++i) {
      const double* frame = samples + (done + i) * channels;
      double frame_peak = 0.0;
      bool clipped = false;
      for (std::size_t c = 0; c < channels; ++c) {
        // Clamping comes first, so a sample beyond full scale adds at most 1 to the energy and
        // cannot outweigh the rest of the window.
        const double s = clamp_unit(frame[c]);
        const double magnitude = std::abs(s);
        const double square = s * s;
        // std::max keeps the old peak when the magnitude is not a number.
        frame_peak = std::max(frame_peak, magnitude);
        window_sum_squares += square;
        sum_squares[c] += square;
        sums[c] += s;
        clipped = clipped || magnitude >= kClipMagnitude;
      }
      peak = std::max(peak, frame_peak);
      if (channels >= 2) {
        stereo_product_sum += clamp_unit(frame[0]) * clamp_unit(frame[1]);
      }
      clipped_frames += clipped ? 1U : 0U;
    }

    if constexpr (kChannels != 0) {
      std::copy_n(local_sums.data(), kChannels, w.channel_sums.data());
      std::copy_n(local_sum_squares.data(), kChannels, w.channel_sum_squares.data());
    }
    // The locals must be back in the window before it is closed, since closing reads the totals
    // from there.
    w.peak = peak;
    w.sum_squares = window_sum_squares;
    w.stereo_product_sum = stereo_product_sum;
    w.clipped_frames = clipped_frames;
    w.samples += static_cast<std::uint64_t>(n) * channels;
    w.frames += n;
    done += n;
    if (w.frames >= window_frames_) {
      // done already includes this pass, so the argument is the index of the window's last frame.
      close_window(first_index + done - 1);
    }
  }
}

// The abrupt-edge tests need the peaks of the very first and the latest frame only.
void ProblemMapAccumulator::note_edge_frames(const double* first, const double* last) {
  const auto frame_peak = [this](const double* frame) {
    double peak = 0.0;
    for (std::size_t c = 0; c < channels_; ++c) {
      // std::max keeps the old peak when the magnitude is not a number.
      peak = std::max(peak, std::abs(clamp_unit(frame[c])));
    }
    return peak;
  };
  // Set once by the first batch that has frames, while the last peak is overwritten by each batch,
  // so both are right however the stream is cut up.
  if (!first_frame_peak_) {
    first_frame_peak_ = frame_peak(first);
  }
  last_frame_peak_ = frame_peak(last);
}

// Two channels side by side: each lane does exactly what the scalar code does
// for its channel, so the statistics are the same bits.
void ProblemMapAccumulator::add_stereo_frames(const double* samples, std::size_t frames,
                                              std::uint64_t first_index) {
  using Pair = double __attribute__((vector_size(2 * sizeof(double))));
  const Pair lowest = {-1.0, -1.0};
  const Pair highest = {1.0, 1.0};
  const Pair zero = {0.0, 0.0};
  const Pair clip = {kClipMagnitude, kClipMagnitude};
  if (frames == 0) {
    return;
  }
  note_edge_frames(samples, samples + (frames - 1) * 2);
  std::size_t done = 0;
  while (done < frames) {
    RawWindow& w = current_window_;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, window_frames_ - w.frames));
    Pair sums = {w.channel_sums[0], w.channel_sums[1]};
    Pair sum_squares = {w.channel_sum_squares[0], w.channel_sum_squares[1]};
    // Both lanes start from the window's peak so far and are joined again after the loop, which
    // leaves the larger of the two.
    Pair peak = {w.peak, w.peak};
    double window_sum_squares = w.sum_squares;
    double stereo_product_sum = w.stereo_product_sum;
    std::uint64_t clipped_frames = w.clipped_frames;

    for (std::size_t i = 0; i < n; ++i) {
      Pair s;
      // The copy loads two samples without requiring the alignment of the vector type, which a
      // pointer to double does not promise.
      std::memcpy(&s, samples + (done + i) * 2, sizeof s);
      s = s < lowest ? lowest : (s > highest ? highest : s);
      const Pair magnitude = s < zero ? -s : s;
      // A magnitude that is not a number never wins.
      peak = magnitude > peak ? magnitude : peak;
      const Pair square = s * s;
      // Left and right are added one after the other, in the order of the scalar loop. Adding
      // their sum in one step could round differently.
      window_sum_squares += square[0];
      window_sum_squares += square[1];
      sum_squares += square;
      sums += s;
      stereo_product_sum += s[0] * s[1];
      // A vector comparison sets a lane to all ones where it holds and to 0 elsewhere, so a
      // nonzero OR means that at least one channel clipped.
      const auto clipped = magnitude >= clip;
      clipped_frames += (clipped[0] | clipped[1]) != 0 ? 1U : 0U;
    }

    w.channel_sums = {sums[0], sums[1]};
    w.channel_sum_squares = {sum_squares[0], sum_squares[1]};
    w.peak = std::max(peak[0], peak[1]);
    w.sum_squares = window_sum_squares;
    w.stereo_product_sum = stereo_product_sum;
    w.clipped_frames = clipped_frames;
    w.samples += static_cast<std::uint64_t>(n) * 2;
    w.frames += n;
    done += n;
    if (w.frames >= window_frames_) {
      close_window(first_index + done - 1);
    }
  }
}

void ProblemMapAccumulator::close_window(std::uint64_t frame_index) {
  // The next window begins right after the last frame of this one.
  const std::uint64_t next_start = saturating_add(frame_index, 1);
  if (sample_rate_ == 0) {
    // Without a rate nothing of the windows is reported (no times can be
    // formed), so they are not kept: memory stays flat however many frames come.
    current_window_ = RawWindow(next_start, channels_);
    return;
  }
  // Must come before the replacement, because it reads the window through a reference.
  take_window(current_window_);
  current_window_ = RawWindow(next_start, channels_);
}

// Everything the end needs of a closed window is taken now: its markers, its place in the
// silent runs at either end, and its levels for the overview.
void ProblemMapAccumulator::take_window(const RawWindow& w) {
  // The values are matched by position, so their order must follow the fields of OverviewWindow.
  overview_windows_.push_back({w.start_frame, w.frames, w.samples, w.peak, w.sum_squares});
  add_window_markers(w, channels_, sample_rate_, markers_);
  silence_runs_.add(w.start_frame, end_frame(w), is_silent(w));
}

ProblemMapResult ProblemMapAccumulator::finish(std::uint64_t total_frames) && {
  // A stream that ends exactly on a window boundary leaves an empty window here. Taking it would
  // add a silent window of no length and disturb the trailing run.
  if (current_window_.frames > 0 && sample_rate_ != 0) {
    take_window(current_window_);
  }

  ProblemMapResult result;
  result.overview = build_overview(overview_windows_, sample_rate_);
  if (sample_rate_ == 0) {
    return result;
  }

  std::vector<AudioIssueMarker>& markers = result.issue_markers;
  // Window markers come first, then silence, then the edges. The stable sorts later keep this
  // order among markers of equal severity and start.
  markers = std::move(markers_);
  if (silence_runs_.windows != 0) {
    add_silence_markers(silence_runs_, sample_rate_, markers);
  }
  if (total_frames != 0) {
    if (first_frame_peak_ && *first_frame_peak_ >= kAbruptEdgePeak) {
      markers.push_back(make_marker(AudioIssueKind::AbruptStart, 0.0, 0.0,
                                    amplitude_to_db(*first_frame_peak_), kAbruptEdgeThresholdDb));
    }
    if (last_frame_peak_ >= kAbruptEdgePeak) {
      // An abrupt end is a marker without length, placed where the last frame ends rather than
      // where it begins.
      const double at = rounded_seconds(total_frames, sample_rate_);
      markers.push_back(make_marker(AudioIssueKind::AbruptEnd, at, at,
                                    amplitude_to_db(last_frame_peak_), kAbruptEdgeThresholdDb));
    }
  }
  limit_and_sort_markers(markers);

  overview_windows_.clear();
  overview_windows_.shrink_to_fit();
  return result;
}

std::vector<AudioOverviewPoint> build_overview(std::span<const OverviewWindow> windows,
                                               std::uint32_t sample_rate) {
  std::vector<AudioOverviewPoint> points;
  const std::size_t n = windows.size();
  if (n == 0 || sample_rate == 0) {
    return points;
  }
  // Rounds up, so the points never exceed the limit. 1000 windows give groups of 6 and 167 points,
  // the last of them covering the 4 windows left over; up to 180 windows each keep a point of
  // their own.
  const std::size_t group =
      std::max<std::size_t>((n + kMaxOverviewPoints - 1) / kMaxOverviewPoints, 1);
  points.reserve((n + group - 1) / group);
  for (std::size_t first = 0; first < n; first += group) {
    const std::size_t last = std::min(first + group, n) - 1;
    double peak = 0.0;
    double sum_squares = 0.0;
    std::uint64_t samples = 0;
    for (std::size_t i = first; i <= last; ++i) {
      peak = std::max(peak, windows[i].peak);
      // Energy and sample counts are added separately and divided once, so a short last window
      // weighs only as much as its samples. Averaging levels in dB would not give the RMS of the
      // span.
      sum_squares += windows[i].sum_squares;
      samples += windows[i].samples;
    }
    const double rms_db =
        samples == 0 ? kSilenceDb : rms_level(sum_squares / static_cast<double>(samples));
    points.push_back(AudioOverviewPoint{rounded_seconds(windows[first].start_frame, sample_rate),
                                        rounded_seconds(end_frame(windows[last]), sample_rate),
                                        amplitude_to_db(peak), rms_db});
  }
  return points;
}

void limit_and_sort_markers(std::vector<AudioIssueMarker>& markers) {
  if (markers.size() < 2) {
    return;
  }
  // This first sort only decides which markers survive the cut: a later marker of a smaller
  // severity value displaces an earlier one of a larger value.
  std::stable_sort(markers.begin(), markers.end(),
                   [](const AudioIssueMarker& a, const AudioIssueMarker& b) {
                     if (a.severity != b.severity) {
                       return a.severity < b.severity;
                     }
                     return a.start_seconds < b.start_seconds;
                   });
  if (markers.size() > kMaxIssueMarkers) {
    markers.resize(kMaxIssueMarkers);
  }
  // Being stable, this keeps the more important marker ahead when two start at the same time.
  std::stable_sort(markers.begin(), markers.end(),
                   [](const AudioIssueMarker& a, const AudioIssueMarker& b) {
                     return a.start_seconds < b.start_seconds;
                   });
}

}  // namespace quenbar::audio::problem_map
