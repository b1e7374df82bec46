// Level and spurious components of a rendered tone (or set of tones), measured with a
// double-precision FFT under a Kaiser window whose side lobes lie far below anything a
// resampler leaves (about -190 dB), so the figures are the resampler's and not the window's.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace quenbar::bench {

inline void fft_in_place(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(x[i], x[j]);
    }
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    for (std::size_t i = 0; i < n; i += len) {
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> w = std::polar(1.0, angle * static_cast<double>(k));
        const std::complex<double> u = x[i + k];
        const std::complex<double> v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

inline double bessel_i0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 200; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-18) {
      break;
    }
  }
  return sum;
}

struct ToneReport {
  double level_change_db = 0.0;         // the largest change of any tone's level, signed
  double strongest_other_dbc = -300.0;  // against the weakest tone
  double strongest_other_hz = 0.0;
};

// samples: one channel, at least n long; tones: their frequencies; amplitude: each tone's
// level as written into the file.
inline ToneReport measure_tones(const std::vector<double>& samples, double rate,
                                const std::vector<double>& tones, double amplitude,
                                std::size_t n = 65536) {
  constexpr double kBeta = 20.0;
  constexpr int kLobeBins = 24;
  std::vector<std::complex<double>> x(n);
  double window_sum = 0.0;
  double window_squares = 0.0;
  const double norm = bessel_i0(kBeta);
  for (std::size_t i = 0; i < n; ++i) {
    const double r = 2.0 * static_cast<double>(i) / static_cast<double>(n - 1) - 1.0;
    const double w = bessel_i0(kBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
    window_sum += w;
    window_squares += w * w;
    x[i] = samples[i] * w;
  }
  fft_in_place(x);
  const double bin_hz = rate / static_cast<double>(n);
  std::vector<bool> in_lobe(n / 2 + 1, false);
  ToneReport report;
  double weakest = 1e300;
  double largest_change = 0.0;
  for (const double hz : tones) {
    const auto centre = static_cast<long>(std::lround(hz / bin_hz));
    double power = 0.0;
    for (long k = centre - kLobeBins; k <= centre + kLobeBins; ++k) {
      if (k >= 0 && k <= static_cast<long>(n / 2)) {
        power += std::norm(x[static_cast<std::size_t>(k)]);
        in_lobe[static_cast<std::size_t>(k)] = true;
      }
    }
    // A tone's energy spread over its main lobe: Parseval under the window.
    const double level = 2.0 * std::sqrt(power / (static_cast<double>(n) * window_squares));
    const double change = 20.0 * std::log10(level / amplitude);
    if (std::abs(change) > std::abs(largest_change)) {
      largest_change = change;
    }
    weakest = std::min(weakest, level);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(kLobeBins); ++k) {
    in_lobe[k] = true;  // leave out DC and the lowest bins
  }
  for (std::size_t k = 0; k <= n / 2; ++k) {
    if (in_lobe[k]) {
      continue;
    }
    const double level = 2.0 * std::abs(x[k]) / window_sum;
    const double dbc = 20.0 * std::log10(level / weakest + 1e-300);
    if (dbc > report.strongest_other_dbc) {
      report.strongest_other_dbc = dbc;
      report.strongest_other_hz = static_cast<double>(k) * bin_hz;
    }
  }
  report.level_change_db = largest_change;
  return report;
}

}  // namespace quenbar::bench
