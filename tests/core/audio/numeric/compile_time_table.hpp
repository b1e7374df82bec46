#pragma once

#include <array>
#include <cstddef>

namespace quenbar::audio::numeric::testing {

// A consteval function applied to each input of a table at compile time, so a
// test can compare its results with the runtime functions it stands in for.
template <std::size_t N, typename Function>
consteval std::array<double, N> at_compile_time(const std::array<double, N>& inputs,
                                                Function function) {
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    out[i] = function(inputs[i]);
  }
  return out;
}

}  // namespace quenbar::audio::numeric::testing
