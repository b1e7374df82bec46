#pragma once

#include "core/storage/records/production/production_profile.hpp"

namespace quenbar::storage {

// The version, the split's size, the material rule, then each assignment in order and the
// coverage of the intent's areas. Throws StorageError InvalidProductionProfile with the first
// rule it breaks.
void validate_production_profile(const ProductionProfileSnapshot& profile);

}  // namespace quenbar::storage
