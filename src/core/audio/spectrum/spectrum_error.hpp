#pragma once

#include <stdexcept>

namespace quenbar::audio::spectrum {

enum class SpectrumErrorKind { Cancelled, InvalidAudio, Silent };

// Why one side's spectrum could not be formed; what() is the text the user sees.
class SpectrumError : public std::runtime_error {
 public:
  using Kind = SpectrumErrorKind;

  explicit SpectrumError(Kind kind);

  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace quenbar::audio::spectrum
