#pragma once

#include <functional>

namespace quenbar::audio::musical_inspector {

// What a kit's bands tell of the metrical level, where they are known, at
// any tempo: the correlation of the snare band's onset curve, the accent of
// the hat band's, and how surely a kick is followed by a snare a beat later.
struct KitEvidence {
  std::function<double(double)> snare_correlation_at;
  std::function<double(double)> hat_accent_at;
  std::function<double(double)> backbeat_at;
  // Beside the kit, where the music holds notes: how surely its chords
  // change again a bar of four beats later, at any tempo. May be empty.
  std::function<double(double)> chord_bars_at;

  [[nodiscard]] bool complete() const {
    return snare_correlation_at && hat_accent_at && backbeat_at;
  }
};

// Where a pulse is dotted (a breakbeat's kicks three eighths apart), the
// binary level half as fast again or a quarter slower whose bars of three or
// four beats repeat clearly more strongly; otherwise the pulse.
double binary_pulse(double pulse, const std::function<double(double)>& correlation_at);

// The level a listener taps, from a pulse, how many times in a row it is
// split in two (0 to 3), the onset curve's accent at any tempo and what a
// kit's bands and, where known, the chords' changes say.
double level_from_kit(double pulse, int splits, const std::function<double(double)>& accent_at,
                      const KitEvidence& kit);

}  // namespace quenbar::audio::musical_inspector
