#include "core/audio/metrics/k_weighting_filter.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quenbar::audio::metrics {
namespace {

// 48 kHz coefficients to twelve significant digits. They are close to, but
// deliberately not, the standard's 48 kHz table (whose high-pass numerator is 1, -2, 1).
TEST(KWeightingFilter, CookbookCoefficientsAt48k) {
  const KWeightingFilter k = KWeightingFilter::for_rate(48000);
  struct Row {
    const char* name;
    double actual;
    double expected;
  };
  const Row rows[] = {
      {"shelf b0", k.shelf.b0, 1.52930494147},
      {"shelf b1", k.shelf.b1, -2.63612324398},
      {"shelf b2", k.shelf.b2, 1.15848486842},
      {"shelf a1", k.shelf.a1, -1.65377793246},
      {"shelf a2", k.shelf.a2, 0.705444498377},
      {"high-pass b0", k.high_pass.b0, 0.995029926300},
      {"high-pass b1", k.high_pass.b1, -1.99005985260},
      {"high-pass b2", k.high_pass.b2, 0.995029926300},
      {"high-pass a1", k.high_pass.a1, -1.99004745483},
      {"high-pass a2", k.high_pass.a2, 0.990072250366},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(row.actual, row.expected, 5e-12 * std::abs(row.expected)) << row.name;
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
