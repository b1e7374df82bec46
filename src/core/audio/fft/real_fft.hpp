#pragma once

#include <complex>
#include <cstddef>
#include <span>

struct kiss_fftr_state;

namespace quenbar::audio::fft {

// The forward, unnormalised single-precision DFT of real samples, planned
// once for one even length and reused for every transform of that length.
// Gives bins 0 to size/2, the same values as a complex FFT of the samples
// with zero imaginary parts (the rest mirror them), at about half the cost.
class RealFft {
 public:
  explicit RealFft(std::size_t size);
  ~RealFft();

  RealFft(RealFft&& other) noexcept;
  RealFft& operator=(RealFft&& other) noexcept;
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] std::size_t bin_count() const noexcept { return size_ / 2 + 1; }

  // input holds size() samples, output bin_count() values.
  void forward(std::span<const float> input, std::span<std::complex<float>> output) const;

 private:
  kiss_fftr_state* state_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quenbar::audio::fft
