// Feeds arbitrary bytes to the stored document's reader. Whatever loads (read, upgraded and
// validated as a load does) must save to a text that loads again as the same document and
// saves to the same text; a failure of that, a crash or a sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json/error.hpp"
#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/storage_validation.hpp"
#include "core/storage/store/storage_error.hpp"

namespace {

using quenbar::storage::AppStorageData;

// A document as load() answers it, or nothing when load() would refuse the text.
bool load_like(std::string_view text, AppStorageData& data) {
  using namespace quenbar::storage;
  try {
    data = parse_storage_data(text);
    if (data.schema_version > kCurrentSchemaVersion) {
      return false;
    }
    if (data.schema_version < kCurrentSchemaVersion) {
      JsonStorage::migrate_to_current_schema(data);
      data.schema_version = kCurrentSchemaVersion;
    }
    validate_storage_data(data);
    return true;
  } catch (const quenbar::json::Error&) {
    return false;
  } catch (const StorageError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AppStorageData loaded;
  if (!load_like(text, loaded)) {
    return 0;
  }
  const std::string saved = quenbar::storage::serialize_storage_data(loaded);
  AppStorageData again;
  if (!load_like(saved, again) || !(again == loaded) ||
      quenbar::storage::serialize_storage_data(again) != saved) {
    std::abort();
  }
  return 0;
}
