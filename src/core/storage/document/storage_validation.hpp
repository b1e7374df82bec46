#pragma once

#include "core/storage/document/app_storage_data.hpp"

namespace quenbar::storage {

// The rules that span records, checked on every load and before every save. Throws the first
// StorageError found; changes nothing.
void validate_storage_data(const AppStorageData& data);

}  // namespace quenbar::storage
