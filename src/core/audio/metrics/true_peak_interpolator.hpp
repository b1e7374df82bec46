#pragma once

#include <array>
#include <cstddef>

namespace quenbar::audio::metrics {

inline constexpr std::size_t kTruePeakOversampling = 4;
inline constexpr std::size_t kTruePeakTaps = 12;

// The four-times oversampling interpolation filter for true-peak measurement,
// as four 12-tap polyphase branches. Phase k at input n is
// sum over j of kTruePeakPhases[k][j] * x[n - j], summed in j order.
inline constexpr std::array<std::array<double, kTruePeakTaps>, kTruePeakOversampling>
    kTruePeakPhases{{
        {0.0017089843750, 0.0109863281250, -0.0196533203125, 0.0332031250000, -0.0594482421875,
         0.1373291015625, 0.9721679687500, -0.1022949218750, 0.0476074218750, -0.0266113281250,
         0.0148925781250, -0.0083007812500},
        {-0.0291748046875, 0.0292968750000, -0.0517578125000, 0.0891113281250, -0.1665039062500,
         0.4650878906250, 0.7797851562500, -0.2003173828125, 0.1015625000000, -0.0582275390625,
         0.0330810546875, -0.0189208984375},
        {-0.0189208984375, 0.0330810546875, -0.0582275390625, 0.1015625000000, -0.2003173828125,
         0.7797851562500, 0.4650878906250, -0.1665039062500, 0.0891113281250, -0.0517578125000,
         0.0292968750000, -0.0291748046875},
        {-0.0083007812500, 0.0148925781250, -0.0266113281250, 0.0476074218750, -0.1022949218750,
         0.9721679687500, 0.1373291015625, -0.0594482421875, 0.0332031250000, -0.0196533203125,
         0.0109863281250, 0.0017089843750},
    }};

// The largest sum of absolute taps over the phases (phases 1 and 2): no
// interpolated value can exceed this times the largest input it covers.
inline constexpr double kTruePeakGainBound = 2.0228271484375;

namespace detail {
constexpr double largest_absolute_tap_sum() {
  double largest = 0.0;
  for (const auto& phase : kTruePeakPhases) {
    double sum = 0.0;
    for (const double tap : phase) {
      sum += tap < 0.0 ? -tap : tap;
    }
    largest = sum > largest ? sum : largest;
  }
  return largest;
}
static_assert(largest_absolute_tap_sum() == kTruePeakGainBound);
}  // namespace detail

}  // namespace quenbar::audio::metrics
