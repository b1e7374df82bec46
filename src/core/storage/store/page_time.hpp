#pragma once

#include <cstdint>

namespace quenbar::storage {

// The largest time in milliseconds the page can hold exactly: it reads every number as a
// double, and its date formatting is defined only up to here. A time the page sends beyond it
// is refused rather than stored.
inline constexpr std::uint64_t kLargestPageTimeMs = (std::uint64_t{1} << 53) - 1;

inline bool is_page_time(std::uint64_t ms) {
  return ms <= kLargestPageTimeMs;
}

}  // namespace quenbar::storage
