#include "core/audio/metrics/loudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quenbar::audio::metrics {
namespace {

// Mean block energy of a block at the given loudness.
double energy_at(double lufs) {
  return std::pow(10.0, (lufs + 0.691) / 10.0);
}

struct GateCase {
  std::string name;
  std::vector<double> energies;
  std::optional<double> expected;
};

TEST(Loudness, IntegratedLoudnessGates) {
  const std::vector<GateCase> cases = {
      {"no blocks", {}, std::nullopt},
      {"only silence", {0.0, 0.0}, std::nullopt},
      // The absolute gate is strict: a block at exactly -70 LUFS is dropped.
      {"at the absolute gate", {kAbsoluteGateEnergy}, std::nullopt},
      {"just above the absolute gate", {energy_at(-69.99)}, -69.99},
      {"steady", {energy_at(-23.0), energy_at(-23.0)}, -23.0},
      // -40 lies more than 10 LU below the ungated mean and is dropped.
      {"relative gate drops the quiet block",
       {energy_at(-20.0), energy_at(-20.0), energy_at(-40.0)},
       -20.0},
      {"blocks within 10 LU are averaged as energies",
       {energy_at(-20.0), energy_at(-26.0)},
       -22.04},
  };
  for (const GateCase& c : cases) {
    EXPECT_EQ(integrated_loudness(c.energies), c.expected) << c.name;
  }
}

TEST(Loudness, LoudnessRangePercentiles) {
  std::vector<double> ramp;
  for (int i = 0; i <= 20; ++i) {
    ramp.push_back(energy_at(-40.0 + i));  // -40 .. -20 LUFS, 1 LU apart
  }
  const std::vector<GateCase> cases = {
      {"one block", {energy_at(-20.0)}, std::nullopt},
      {"one block above the gate", {energy_at(-20.0), kAbsoluteGateEnergy, 0.0}, std::nullopt},
      {"two equal blocks", {energy_at(-20.0), energy_at(-20.0)}, 0.0},
      // n = 2: P(0.1) = 0.9 * -30 + 0.1 * -20, P(0.95) = 0.05 * -30 + 0.95 * -20.
      {"two blocks interpolate", {energy_at(-20.0), energy_at(-30.0)}, 8.5},
      // 21 values: P(0.1) = -38, P(0.95) = -21; order of blocks is irrelevant.
      {"ramp", ramp, 17.0},
      // No relative gate: a block 50 LU down still counts.
      {"quiet blocks count", {energy_at(-10.0), energy_at(-60.0), energy_at(-60.0)}, 45.0},
  };
  for (const GateCase& c : cases) {
    EXPECT_EQ(loudness_range(c.energies), c.expected) << c.name;
  }
}

TEST(Loudness, EnergyToLufsKeepsSilenceFinite) {
  EXPECT_DOUBLE_EQ(energy_to_lufs(0.0), -200.691);
  EXPECT_DOUBLE_EQ(energy_to_lufs(-1.0), -200.691);
  EXPECT_DOUBLE_EQ(energy_to_lufs(1.0), -0.691);
}

}  // namespace
}  // namespace quenbar::audio::metrics
