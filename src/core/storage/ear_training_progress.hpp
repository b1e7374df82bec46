#pragma once

#include <cstdint>
#include <vector>

#include "core/json/value.hpp"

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
void from_json(const json::Value& value, EarTrainingProgress& out);
json::Value to_json(const EarTrainingProgress& progress);

}  // namespace quenbar::storage
