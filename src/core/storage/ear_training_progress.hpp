#pragma once

#include <cstdint>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

// The ear-training history, the last member of the stored document. The sessions stay in their
// stored JSON form until the ear-training records read them.
struct EarTrainingProgress {
  static constexpr std::uint32_t kCurrentVersion = 1;

  std::uint32_t progress_version = kCurrentVersion;
  std::vector<json::Value> sessions;

  friend bool operator==(const EarTrainingProgress&, const EarTrainingProgress&) = default;
};

// An absent progressVersion reads as 1, absent sessions as none.
inline auto json_record(json::Tag<EarTrainingProgress>) {
  return json::record("EarTrainingProgress",
                      json::defaulted("progressVersion", &EarTrainingProgress::progress_version),
                      json::defaulted("sessions", &EarTrainingProgress::sessions));
}

}  // namespace quenbar::storage
