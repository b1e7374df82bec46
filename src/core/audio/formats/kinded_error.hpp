#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quenbar::audio::formats {

// The shape shared by the reader families' errors: a kind the callers branch on, the
// inserted detail, and the display text (each family words its texts itself).
template <class KindType>
class KindedError : public std::runtime_error {
 public:
  using Kind = KindType;

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

 protected:
  KindedError(Kind kind, std::string detail, const std::string& text)
      : std::runtime_error(text), kind_(kind), detail_(std::move(detail)) {}

 private:
  Kind kind_;
  std::string detail_;
};

}  // namespace quenbar::audio::formats
