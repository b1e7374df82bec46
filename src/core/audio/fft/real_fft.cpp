/*
 * Wraps a kiss_fftr plan that is allocated once on construction, owned by a single object and
 * freed with it. Moving hands the plan over, and transforms check their buffers against the
 * planned size before the library sees them.
 */
#include "core/audio/fft/real_fft.hpp"

#include <kiss_fftr.h>

#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

namespace quenbar::audio::fft {

// The cast in forward needs both complex types to have the same size.
static_assert(sizeof(std::complex<float>) == sizeof(kiss_fft_cpx));

RealFft::RealFft(std::size_t size) : size_(size) {
  // kiss_fftr needs an even length and takes it as an int.
  if (size < 2 || size % 2 != 0 || size > static_cast<std::size_t>(INT_MAX)) {
    throw std::invalid_argument("FFT size must be even and positive");
  }
  state_ = kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr);
  if (state_ == nullptr) {
    throw std::bad_alloc();
  }
}

RealFft::~RealFft() {
  if (state_ != nullptr) {
    kiss_fftr_free(state_);
  }
}

// The source is left with no plan and size 0, so its destructor frees nothing and forward on it
// throws.
RealFft::RealFft(RealFft&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), size_(std::exchange(other.size_, 0)) {}

RealFft& RealFft::operator=(RealFft&& other) noexcept {
  // Without this test, a self-move would free the plan it is about to keep.
  if (this != &other) {
    if (state_ != nullptr) {
      kiss_fftr_free(state_);
    }
    state_ = std::exchange(other.state_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

// A size of 1024 needs 513 outputs. Although const, the call uses scratch space inside the plan,
// so one object must not run two transforms at once.
void RealFft::forward(std::span<const float> input, std::span<std::complex<float>> output) const {
  if (state_ == nullptr || input.size() != size_ || output.size() != bin_count()) {
    throw std::invalid_argument("FFT buffer length differs from the planned size");
  }
  // std::complex<float> is laid out as float[2], as kiss_fft_cpx is.
  kiss_fftr(state_, input.data(), reinterpret_cast<kiss_fft_cpx*>(output.data()));
}

}  // namespace quenbar::audio::fft
