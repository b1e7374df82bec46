#pragma once

#include <array>
#include <cstddef>

namespace quenbar::audio::metrics {

inline constexpr std::size_t kTruePeakOversampling = 4;
inline constexpr std::size_t kTruePeakTaps = 12;

// The four-times oversampling interpolation filter for true-peak measurement,
// as four 12-tap polyphase branches. Phase k at input n is
// sum over j of kTruePeakPhases[k][j] * x[n - j], summed in j order.
// The taps are the ones ITU-R BS.1770 (Annex 2) tabulates for four-times
// oversampling: one 48-tap linear-phase low-pass interpolator, split into its four
// phases. The standard gives the table, not a design to compute it from, so it is
// written out here; the checks below hold it to its shape (whole multiples of 2^-13,
// phase 3 - k being phase k reversed), which catches a mistyped tap.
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

constexpr double kTapStep = 1.0 / 8192.0;  // 2^-13

constexpr bool taps_are_whole_steps() {
  for (const auto& phase : kTruePeakPhases) {
    for (const double tap : phase) {
      const double steps = tap / kTapStep;
      if (steps != static_cast<double>(static_cast<long long>(steps))) {
        return false;
      }
    }
  }
  return true;
}
static_assert(taps_are_whole_steps());

constexpr bool phases_mirror_each_other() {
  for (std::size_t k = 0; k < kTruePeakOversampling; ++k) {
    for (std::size_t j = 0; j < kTruePeakTaps; ++j) {
      if (kTruePeakPhases[k][j] !=
          kTruePeakPhases[kTruePeakOversampling - 1 - k][kTruePeakTaps - 1 - j]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(phases_mirror_each_other());
}  // namespace detail

}  // namespace quenbar::audio::metrics
