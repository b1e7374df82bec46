// The settings method of the storage engine.
#include "core/json/record_text.hpp"
#include "core/storage/document/json_storage.hpp"

namespace quenbar::storage {

AppSettings JsonStorage::save_settings(const AppSettings& settings) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  data.settings = settings;
  save(data);
  return settings;
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::AppSettings);
