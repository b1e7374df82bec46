#include "core/audio/metrics/loudness_windows.hpp"

#include <algorithm>
#include <cmath>

namespace quenbar::audio::metrics {

namespace {

// Two lanes, one per energy window.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

std::size_t frames_for_seconds(std::uint32_t sample_rate, double seconds) {
  return std::max<std::size_t>(
      static_cast<std::size_t>(std::round(static_cast<double>(sample_rate) * seconds)), 1);
}

inline std::size_t next_index(std::size_t index, std::size_t length) {
  return index + 1 == length ? 0 : index + 1;
}

}  // namespace

LoudnessWindows::LoudnessWindows(std::uint32_t sample_rate)
    : momentary_window_frames_(frames_for_seconds(sample_rate, 0.4)),
      momentary_hop_frames_(frames_for_seconds(sample_rate, 0.1)),
      short_term_window_frames_(frames_for_seconds(sample_rate, 3.0)),
      short_term_hop_frames_(std::max<std::size_t>(sample_rate, 1)) {
  // The ring grows with the frames pushed (grow_ring): a header may declare any 32-bit
  // rate, and a 3 s window at a huge rate must not be reserved for a file of a few frames.
  momentary_leaving_ = short_term_window_frames_ - momentary_window_frames_;
}

// Until the first 3 s have passed, slots are written in order from 0, so the ring only needs
// to hold the frames seen so far; it doubles as they arrive, up to the full window.
void LoudnessWindows::grow_ring(std::size_t frames) {
  const std::uint64_t needed =
      std::min<std::uint64_t>(short_term_window_frames_, frames_seen_ + frames);
  if (needed <= ring_.size()) {
    return;
  }
  const std::uint64_t doubled = std::max<std::uint64_t>(2 * ring_.size(), 4096);
  const std::uint64_t size =
      std::min<std::uint64_t>(short_term_window_frames_, std::max(needed, doubled));
  ring_.resize(static_cast<std::size_t>(size), 0.0);
}

// The two energy windows, frame by frame, and the blocks they give.
void LoudnessWindows::push(const double* energies, std::size_t frames) {
  if (ring_.size() < short_term_window_frames_) {
    grow_ring(frames);
  }
  double* ring = ring_.data();
  // Positions run over the whole 3 s window. While the ring is still growing, a slot beyond
  // what was allocated was never written and reads as 0, as it would in a full ring.
  const std::size_t ring_length = short_term_window_frames_;
  const std::size_t allocated = ring_.size();
  std::size_t ring_position = ring_position_;
  std::size_t momentary_leaving = momentary_leaving_;
  // Lane 0 is the 400 ms window, lane 1 the 3 s window.
  Pair sums = {momentary_sum_, short_term_sum_};
  std::uint64_t frames_so_far = frames_seen_;

  for (std::size_t f = 0; f < frames; ++f) {
    // Both windows end at this frame; the sums are running totals. Until a
    // window is full the value leaving it is a ring slot not yet written,
    // which is 0, and subtracting 0 changes nothing.
    const double energy = energies[f];
    const Pair leaving = {momentary_leaving < allocated ? ring[momentary_leaving] : 0.0,
                          ring[ring_position]};
    ring[ring_position] = energy;
    sums += energy;
    sums -= leaving;
    ring_position = next_index(ring_position, ring_length);
    momentary_leaving = next_index(momentary_leaving, ring_length);
    ++frames_so_far;

    // A block is taken every hop once its window is full, the first one a
    // hop less one frame after the window first fills.
    if (frames_so_far >= momentary_window_frames_ &&
        ++momentary_hop_counter_ == momentary_hop_frames_) {
      momentary_blocks_.push_back(sums[0] / static_cast<double>(momentary_window_frames_));
      momentary_hop_counter_ = 0;
    }
    if (frames_so_far >= short_term_window_frames_ &&
        ++short_term_hop_counter_ == short_term_hop_frames_) {
      short_term_blocks_.push_back(sums[1] / static_cast<double>(short_term_window_frames_));
      short_term_hop_counter_ = 0;
    }
  }

  ring_position_ = ring_position;
  momentary_leaving_ = momentary_leaving;
  momentary_sum_ = sums[0];
  short_term_sum_ = sums[1];
  frames_seen_ = frames_so_far;
}

}  // namespace quenbar::audio::metrics
