#pragma once

#include <cstddef>

#include "core/storage/app_storage_data.hpp"

namespace quenbar::storage {

inline constexpr std::size_t kEarTrainingSessionLimit = 24;

// The rules that span records, checked on every load and before every save. Throws the first
// StorageError found; changes nothing.
void validate_storage_data(const AppStorageData& data);

}  // namespace quenbar::storage
