#include "core/storage/document/storage_file.hpp"

#include <utility>

#include "core/json/error.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

std::optional<AppStorageData> read_storage_file(const std::filesystem::path& path, FileSystem& fs,
                                                std::string* bytes_read) {
  FileSystem::Status status;
  if (const std::error_code error = fs.status(path, status)) {
    // Only a missing file means "nothing stored": any other failure to look at it must not let
    // a later save write over a document that may still be there.
    if (is_not_found(error)) {
      return std::nullopt;
    }
    throw StorageError::io(error);
  }
  std::string bytes;
  if (const std::error_code error = fs.read_file(path, bytes)) {
    throw StorageError::io(error);
  }
  std::optional<AppStorageData> data;
  if (!is_blank(bytes)) {
    try {
      data = parse_storage_data(bytes);
    } catch (const json::Error& error) {
      throw StorageError::json(error.what());
    }
  }
  if (bytes_read != nullptr) {
    *bytes_read = std::move(bytes);
  }
  return data;
}

}  // namespace quenbar::storage
