#include "core/storage/json_storage.hpp"

#include <array>
#include <utility>

#include "core/json/error.hpp"
#include "core/storage/atomic_write.hpp"
#include "core/storage/storage_error.hpp"
#include "core/storage/storage_file.hpp"
#include "core/storage/storage_validation.hpp"
#include "core/storage/text_normalization.hpp"

namespace quenbar::storage {

namespace {

void check(std::error_code error) {
  if (error) {
    throw StorageError::io(error);
  }
}

// Whether anything is at the path. A failure other than "not there" is reported, so that an
// unreadable entry is never taken for an empty place to write into.
bool entry_exists(FileSystem& fs, const std::filesystem::path& path) {
  FileSystem::Status status;
  const std::error_code error = fs.status(path, status);
  if (!error) {
    return true;
  }
  if (is_not_found(error)) {
    return false;
  }
  throw StorageError::io(error);
}

// The stored form of the document, once it is known to read back: a value the text cannot
// hold (a number that is not finite is written as null) must fail this save, not every load.
std::string loadable_bytes(const AppStorageData& data) {
  std::string bytes = serialize_storage_data(data);
  try {
    parse_storage_data(bytes);
  } catch (const json::Error& error) {
    throw StorageError::json(std::string("the document to save would not read back: ") +
                             error.what());
  }
  return bytes;
}

bool is_regular_file(FileSystem& fs, const std::filesystem::path& path) {
  FileSystem::Status status;
  return !fs.status(path, status) && status.regular_file;
}

}  // namespace

JsonStorage::JsonStorage(std::filesystem::path directory, FileSystem& fs)
    : directory_(std::move(directory)), fs_(&fs) {}

StoreLock JsonStorage::lock_for_change() const {
  check(fs_->create_directories(directory_));
  return StoreLock(*fs_, lock_path());
}

StoreLock JsonStorage::lock_for_load() const {
  return StoreLock(*fs_, lock_path());
}

AppStorageData JsonStorage::load() const {
  const StoreLock lock = lock_for_load();
  std::optional<AppStorageData> data;
  try {
    std::string raw;
    data = read_storage_file(main_path(), *fs_, &raw);
    if (data) {
      parsed_main_bytes_ = std::move(raw);
    }
  } catch (const StorageError& error) {
    if (error.kind() != StorageError::Kind::Json) {
      throw;
    }
    // A damaged main file: the backup's errors win over the main file's.
    data = recover_from_backup();
    if (!data) {
      throw;
    }
  }
  if (!data) {
    data = recover_from_backup();
    if (!data) {
      return AppStorageData{};
    }
  }

  if (data->schema_version > kCurrentSchemaVersion) {
    throw StorageError::unsupported_schema_version(data->schema_version);
  }
  if (data->schema_version == kCurrentSchemaVersion) {
    validate_storage_data(*data);
    return std::move(*data);
  }
  migrate_to_current_schema(*data);
  data->schema_version = kCurrentSchemaVersion;
  validate_storage_data(*data);
  save(*data);
  return std::move(*data);
}

void JsonStorage::save(const AppStorageData& data) const {
  validate_storage_data(data);
  const std::string bytes = loadable_bytes(data);
  const StoreLock lock = lock_for_change();

  // The backup keeps the exact bytes of the last main file that still reads as a document;
  // a damaged main file never replaces it.
  std::string previous;
  if (main_file_is_document(previous)) {
    write_bytes_atomically(backup_path(), previous, *fs_);
  }
  write_bytes_atomically(main_path(), bytes, *fs_);
  parsed_main_bytes_.reset();
  if (lock.held()) {
    const std::filesystem::path targets[] = {main_path(), backup_path(), corrupt_path()};
    remove_stale_temporaries(targets, *fs_);
  }
}

bool JsonStorage::main_file_is_document(std::string& raw) const {
  // Missing, blank, unreadable or unparsable all count as "not a document"; the reason is
  // of no use to the save.
  FileSystem::Status status;
  if (fs_->status(main_path(), status) || fs_->read_file(main_path(), raw) || is_blank(raw)) {
    return false;
  }
  if (parsed_main_bytes_ && *parsed_main_bytes_ == raw) {
    return true;
  }
  try {
    parse_storage_data(raw);
    return true;
  } catch (const json::Error&) {
    return false;
  }
}

std::optional<AppStorageData> JsonStorage::recover_from_backup() const {
  std::optional<AppStorageData> backup = read_storage_file(backup_path(), *fs_);
  if (!backup) {
    return std::nullopt;
  }
  // Put the backup in place only once it is known to be loadable by this version; a newer
  // backup leaves the main file as it is.
  if (backup->schema_version > kCurrentSchemaVersion) {
    throw StorageError::unsupported_schema_version(backup->schema_version);
  }
  const StoreLock lock = lock_for_change();
  if (entry_exists(*fs_, main_path())) {
    std::string damaged;
    check(fs_->read_file(main_path(), damaged));
    write_bytes_atomically(corrupt_path(), damaged, *fs_);
  }
  write_bytes_atomically(main_path(), serialize_storage_data(*backup), *fs_);
  return backup;
}

bool JsonStorage::migrate_legacy_storage(
    const std::optional<std::filesystem::path>& legacy_directory) const {
  if (entry_exists(*fs_, main_path()) || entry_exists(*fs_, backup_path())) {
    return false;
  }

  static constexpr std::array<std::pair<const char*, const char*>, 3> kNames = {{
      {kLegacyMainFileName, kMainFileName},
      {kLegacyBackupFileName, kBackupFileName},
      {kLegacyCorruptFileName, kCorruptFileName},
  }};

  std::vector<std::filesystem::path> candidates{directory_};
  if (legacy_directory && *legacy_directory != directory_) {
    candidates.push_back(*legacy_directory);
  }
  const std::filesystem::path* chosen = nullptr;
  for (const auto& candidate : candidates) {
    for (const auto& [legacy, current] : kNames) {
      if (is_regular_file(*fs_, candidate / legacy)) {
        chosen = &candidate;
        break;
      }
    }
    if (chosen != nullptr) {
      break;
    }
  }
  if (chosen == nullptr) {
    return false;
  }

  const StoreLock lock = lock_for_change();
  // Another process may have made the store while this one looked for the legacy files.
  if (entry_exists(*fs_, main_path()) || entry_exists(*fs_, backup_path())) {
    return false;
  }
  for (const auto& [legacy, current] : kNames) {
    const std::filesystem::path source = *chosen / legacy;
    if (!is_regular_file(*fs_, source)) {
      continue;
    }
    std::string bytes;
    check(fs_->read_file(source, bytes));
    write_bytes_atomically(directory_ / current, bytes, *fs_);
  }
  return true;
}

}  // namespace quenbar::storage
