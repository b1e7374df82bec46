/*
 * Checks RealFft against a direct evaluation of the transform's definition, against signals whose
 * spectrum is known by hand, and on its refusal of bad sizes and buffers. The forward transform
 * must be unscaled, and it yields size / 2 + 1 bins because the upper half for real input mirrors
 * the lower.
 */
#include "core/audio/fft/real_fft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace quenbar::audio::fft {
namespace {

// Slow but simple reference in double precision; its work grows with the square of the size.
std::vector<std::complex<double>> naive_dft(const std::vector<float>& input) {
  const std::size_t n = input.size();
  std::vector<std::complex<double>> out(n / 2 + 1);
  for (std::size_t k = 0; k <= n / 2; ++k) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < n; ++i) {
      // Reducing k * i modulo n leaves the angle's sine and cosine unchanged but keeps it within
      // one turn, where they stay accurate: for n = 8, k = 3 and i = 5, 15 becomes 7.
      const double angle =
          -2.0 * std::numbers::pi * static_cast<double>(k * i % n) / static_cast<double>(n);
      sum += static_cast<double>(input[i]) * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    out[k] = sum;
  }
  return out;
}

TEST(RealFft, MatchesTheDefinitionOfTheForwardUnnormalisedTransform) {
  for (const std::size_t size : {8U, 2048U, 4096U}) {
    SCOPED_TRACE(size);
    // Seeding with the size gives the same input on each run, so a failure can be repeated.
    std::mt19937 random(static_cast<unsigned>(size));
    std::uniform_real_distribution<float> values(-1.0F, 1.0F);
    std::vector<float> input(size);
    for (float& value : input) {
      value = values(random);
    }
    const RealFft fft(size);
    ASSERT_EQ(fft.bin_count(), size / 2 + 1);
    std::vector<std::complex<float>> output(fft.bin_count());
    fft.forward(input, output);

    const auto expected = naive_dft(input);
    // Single-precision sums of `size` terms of magnitude up to 1.
    const double tolerance = 1e-5 * static_cast<double>(size);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      ASSERT_NEAR(output[k].real(), expected[k].real(), tolerance) << "bin " << k;
      ASSERT_NEAR(output[k].imag(), expected[k].imag(), tolerance) << "bin " << k;
    }
  }
}

TEST(RealFft, IsUnnormalised) {
  constexpr std::size_t size = 4096;
  const RealFft fft(size);
  std::vector<std::complex<float>> output(fft.bin_count());

  std::vector<float> dc(size, 0.5F);
  fft.forward(dc, output);
  // A constant adds up in bin 0: 4096 times 0.5 is 2048. A transform scaled by 1/N would give 0.5.
  EXPECT_NEAR(output[0].real(), 0.5 * size, 1e-2);
  EXPECT_NEAR(std::abs(output[1]), 0.0, 1e-2);

  // A cosine exactly on bin 64 puts N/2 times its amplitude there.
  std::vector<float> tone(size);
  for (std::size_t i = 0; i < size; ++i) {
    tone[i] =
        static_cast<float>(std::cos(2.0 * std::numbers::pi * 64.0 * static_cast<double>(i) / size));
  }
  fft.forward(tone, output);
  // The other half of the cosine's energy belongs to the mirrored bin, so 2048 is expected here
  // and nothing in the neighbour.
  EXPECT_NEAR(std::abs(output[64]), size / 2.0, 1e-1);
  EXPECT_NEAR(std::abs(output[63]), 0.0, 1e-1);
}

TEST(RealFft, RefusesUnusableSizesAndBuffers) {
  EXPECT_THROW(RealFft(0), std::invalid_argument);
  EXPECT_THROW(RealFft(4095), std::invalid_argument);

  const RealFft fft(16);
  std::vector<float> input(16);
  // Size 16 needs 9 output bins, so 8 is one too few.
  std::vector<std::complex<float>> short_output(8);
  EXPECT_THROW(fft.forward(input, short_output), std::invalid_argument);
  std::vector<float> short_input(15);
  std::vector<std::complex<float>> output(9);
  EXPECT_THROW(fft.forward(short_input, output), std::invalid_argument);

  RealFft moved = RealFft(16);
  // Assignment must replace the size along with the rest of the state.
  moved = RealFft(32);
  EXPECT_EQ(moved.size(), 32U);
}

}  // namespace
}  // namespace quenbar::audio::fft
