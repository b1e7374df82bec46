#pragma once

namespace quenbar::audio::numeric {

// A sample limited to full scale [-1, 1]. A NaN passes through (it fails both
// tests), as it does in the measures' two-lane loops, which compare the same way.
template <typename Sample>
inline Sample clamp_unit(Sample value) {
  const Sample raised = value < Sample{-1} ? Sample{-1} : value;
  return raised > Sample{1} ? Sample{1} : raised;
}

// clamp_unit with NaN as silence, so it never reaches a sum or a stored record
// (non-finite numbers are written as null). Without branches, so a loop over
// samples clamps several at a time.
template <typename Sample>
inline Sample clamp_sample(Sample value) {
  const Sample clamped = clamp_unit(value);
  return clamped == clamped ? clamped : Sample{0};
}

}  // namespace quenbar::audio::numeric
