#include "core/audio/metrics/true_peak_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/audio/metrics/true_peak_interpolator.hpp"

namespace quenbar::audio::metrics {

static_assert(kTruePeakHistory == kTruePeakTaps - 1);

namespace {

constexpr std::size_t kHistory = kTruePeakHistory;
// A stretch of input can raise the true peak only when this multiple of its
// largest magnitude exceeds it; the margin over the filter's gain covers the
// rounding of the sums, so skipped stretches provably change nothing.
constexpr double kTruePeakSkipBound = kTruePeakGainBound * (1.0 + 1e-9);
// Interpolated values tested together against that bound.
constexpr std::size_t kSkipSpan = 32;

}  // namespace

// The sums must round exactly like the scalar formula, so no multiply and add
// are fused into one, whatever the processor offers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

// Eight or four lanes in one register where the processor has them (GCC on
// x86-64). Not under ThreadSanitizer: the clone resolver runs before it starts
// and crashes.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUENBAR_WIDE_VECTORS 1
#endif

namespace {

template <std::size_t kLanes>
struct LanesOf;
template <>
struct LanesOf<4> {
  using type = double __attribute__((vector_size(4 * sizeof(double))));
};
template <>
struct LanesOf<8> {
  using type = double __attribute__((vector_size(8 * sizeof(double))));
};

// Inlined into each caller, so it is built for the caller's processor.
template <std::size_t kLanes>
[[gnu::always_inline]] inline double scan_lanes(const double* input, std::size_t outputs,
                                                double true_peak) {
  using Lanes = typename LanesOf<kLanes>::type;
  const auto& h = kTruePeakPhases;

  for (std::size_t start = 0; start < outputs; start += kSkipSpan) {
    const std::size_t count = std::min(kSkipSpan, outputs - start);
    const double* span = input + start;
    double loudest = 0.0;
    for (std::size_t i = 0; i < count + kHistory; ++i) {
      loudest = std::max(loudest, std::abs(span[i]));
    }
    if (loudest * kTruePeakSkipBound <= true_peak) {
      continue;
    }

    // Lanes are consecutive inputs; one sum per phase.
    Lanes high = {};
    Lanes low = {};
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
      const double* newest = span + i + kHistory;
      Lanes x;
      std::memcpy(&x, newest, sizeof x);
      Lanes p0 = x * h[0][0];
      Lanes p1 = x * h[1][0];
      Lanes p2 = x * h[2][0];
      Lanes p3 = x * h[3][0];
      for (std::size_t j = 1; j < kTruePeakTaps; ++j) {
        std::memcpy(&x, newest - j, sizeof x);
        p0 += x * h[0][j];
        p1 += x * h[1][j];
        p2 += x * h[2][j];
        p3 += x * h[3][j];
      }
      for (const Lanes& p : {p0, p1, p2, p3}) {
        high = high > p ? high : p;
        low = low < p ? low : p;
      }
    }
    double peak = 0.0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      peak = std::max({peak, high[lane], -low[lane]});
    }
    for (; i < count; ++i) {
      const double* newest = span + i + kHistory;
      for (std::size_t k = 0; k < kTruePeakOversampling; ++k) {
        double y = newest[0] * h[k][0];
        for (std::size_t j = 1; j < kTruePeakTaps; ++j) {
          y += newest[-static_cast<std::ptrdiff_t>(j)] * h[k][j];
        }
        peak = std::max(peak, std::abs(y));
      }
    }
    true_peak = std::max(true_peak, peak);
  }
  return true_peak;
}

#ifdef QUENBAR_WIDE_VECTORS
__attribute__((target("avx512f"))) double scan_eight(const double* input, std::size_t outputs,
                                                     double true_peak) {
  return scan_lanes<8>(input, outputs, true_peak);
}

__attribute__((target_clones("avx2", "default"))) double scan_four(const double* input,
                                                                   std::size_t outputs,
                                                                   double true_peak) {
  return scan_lanes<4>(input, outputs, true_peak);
}
#endif

}  // namespace

double true_peak_scan(const double* input, std::size_t outputs, double true_peak) {
#ifdef QUENBAR_WIDE_VECTORS
  static const bool eight_lanes = __builtin_cpu_supports("avx512f");
  return eight_lanes ? scan_eight(input, outputs, true_peak) : scan_four(input, outputs, true_peak);
#else
  return scan_lanes<4>(input, outputs, true_peak);
#endif
}

}  // namespace quenbar::audio::metrics
