#include "core/storage/document/json_storage.hpp"

#include <unistd.h>

#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "core/concurrency/optional_thread.hpp"
#include "core/json/error.hpp"
#include "core/storage/document/document_cache.hpp"
#include "core/storage/document/schema_migration.hpp"
#include "core/storage/document/storage_file.hpp"
#include "core/storage/document/storage_validation.hpp"
#include "core/storage/store/atomic_write.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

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

// A value the text cannot hold (a number that is not finite is written as null) must fail
// this save, not every load. Text the writer reports exact reads back as the same document, so
// only other text is parsed.
void check_loadable(std::string_view bytes) {
  try {
    parse_storage_data(bytes);
  } catch (const json::Error& error) {
    throw StorageError::json(std::string("the document to save would not read back: ") +
                             error.what());
  }
}

// The identity of the file at `path` as looked at now; unknown when it cannot be looked at or
// is not a regular file.
FileIdentity identity_of(FileSystem& fs, const std::filesystem::path& path) {
  FileSystem::Status status;
  if (fs.status(path, status) || !status.regular_file) {
    return {};
  }
  return status.identity;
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
  const FileIdentity seen = identity_of(*fs_, main_path());
  if (const auto kept = document_cache::find(main_path(), seen)) {
    parsed_main_ = seen;
    return *kept;
  }

  std::optional<AppStorageData> data;
  // The identity of the main file whose bytes were read, when it held still while they were.
  FileIdentity read_from;
  try {
    data = read_storage_file(main_path(), *fs_);
    if (data && seen.known() && identity_of(*fs_, main_path()) == seen) {
      read_from = seen;
      parsed_main_ = seen;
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
    if (read_from.known()) {
      document_cache::remember(main_path(), read_from, std::make_shared<AppStorageData>(*data));
    }
    return std::move(*data);
  }
  run_schema_steps(*data, data->schema_version);
  data->schema_version = kCurrentSchemaVersion;
  validate_storage_data(*data);
  save(*data);
  return std::move(*data);
}

void JsonStorage::save(const AppStorageData& data) const {
  save(data, nullptr);
}

std::optional<SplicedText> JsonStorage::edited_main_text(const TextEdit& edit,
                                                         std::string& previous, bool& exact) const {
  if (!edit || !document_cache::holds_own_text(main_path(), parsed_main_)) {
    return std::nullopt;
  }
  if (fs_->read_file(main_path(), previous) || identity_of(*fs_, main_path()) != parsed_main_) {
    return std::nullopt;
  }
  return edit(previous, exact);
}

std::shared_ptr<const AppStorageData> JsonStorage::load_shared() const {
  {
    const StoreLock lock = lock_for_load();
    const FileIdentity seen = identity_of(*fs_, main_path());
    if (auto kept = document_cache::find(main_path(), seen)) {
      parsed_main_ = seen;
      return kept;
    }
  }
  return std::make_shared<const AppStorageData>(load());
}

std::shared_ptr<AppStorageData> JsonStorage::load_for_change() const {
  const FileIdentity seen = identity_of(*fs_, main_path());
  if (auto kept = document_cache::take(main_path(), seen)) {
    parsed_main_ = seen;
    return kept;
  }
  return std::make_shared<AppStorageData>(load());
}

void JsonStorage::save(const AppStorageData& data, const TextEdit& edit,
                       std::shared_ptr<AppStorageData> kept) const {
  validate_storage_data(data);
  const StoreLock lock = lock_for_change();

  // The backup keeps the exact bytes of the last main file that still reads as a document;
  // a damaged main file never replaces it. Its bytes are written and synced while the
  // document is turned into text, and put in place only once that text is known to be good.
  std::optional<PreparedFile> backup;
  std::exception_ptr backup_error;
  const auto prepare_backup = [&] {
    try {
      backup = linked_backup();
      std::string previous;
      if (!backup && main_file_is_document(previous)) {
        backup = write_prepared(backup_path(), previous, *fs_);
      }
    } catch (...) {
      backup_error = std::current_exception();
    }
  };
  std::thread backup_writer = concurrency::start_thread_if_possible(prepare_backup);
  if (!backup_writer.joinable()) {
    prepare_backup();  // no thread to be had: one step after the other
  }
  // The new text: the whole document written out, or parts of the previous text around what
  // changed, written from where they are.
  bool exact = false;
  std::string previous;
  std::optional<SplicedText> edited;
  std::string whole;
  try {
    edited = edited_main_text(edit, previous, exact);
    if (edited && !exact) {
      whole = edited->joined();
      edited.reset();
    } else if (!edited) {
      whole = serialize_storage_data(data, &exact);
    }
    if (!exact) {
      check_loadable(whole);
    }
  } catch (...) {
    if (backup_writer.joinable()) {
      backup_writer.join();
    }
    if (backup) {
      drop_prepared(*backup, *fs_);
    }
    throw;
  }
  if (backup_writer.joinable()) {
    backup_writer.join();
  }
  if (backup_error) {
    std::rethrow_exception(backup_error);
  }
  document_cache::forget(main_path());
  parsed_main_ = {};
  // The backup is renamed into place (and the folder synced) while the new text is written and
  // synced beside the main file; the main file is replaced only once both are done, so a crash
  // at any point leaves a document in one of the two names.
  std::exception_ptr placing_error;
  const auto place_backup = [&] {
    try {
      put_in_place(*backup, *fs_);
    } catch (...) {
      placing_error = std::current_exception();
    }
  };
  std::thread backup_placer;
  if (backup) {
    backup_placer = concurrency::start_thread_if_possible(place_backup);
    if (!backup_placer.joinable()) {
      place_backup();
    }
  }
  FileIdentity written;
  const std::string_view whole_text = whole;
  std::optional<PreparedFile> main;
  try {
    main = write_prepared(
        main_path(), edited ? edited->pieces() : std::span<const std::string_view>(&whole_text, 1),
        *fs_, &written);
  } catch (...) {
    if (backup_placer.joinable()) {
      backup_placer.join();
    }
    throw;
  }
  if (backup_placer.joinable()) {
    backup_placer.join();
  }
  if (placing_error) {
    drop_prepared(*main, *fs_);
    std::rethrow_exception(placing_error);
  }
  put_in_place(*main, *fs_);
  // Exact text loads back as this very document (a document of another schema would not
  // load as it is).
  if (exact && data.schema_version == kCurrentSchemaVersion) {
    parsed_main_ = written;
    if (kept.get() != &data) {
      kept = std::make_shared<AppStorageData>(data);
    }
    document_cache::remember(main_path(), written, std::move(kept), true);
  }
  if (lock.held()) {
    const std::filesystem::path targets[] = {main_path(), backup_path(), corrupt_path()};
    remove_stale_temporaries(targets, *fs_);
  }
}

std::optional<PreparedFile> JsonStorage::linked_backup() const {
  FileSystem::Status status;
  if (fs_->status(main_path(), status) ||
      !document_cache::holds_own_text(main_path(), status.identity)) {
    return std::nullopt;
  }
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const PreparedFile linked{
      temporary_path_for(
          backup_path(), ::getpid(),
          static_cast<unsigned long long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count())),
      backup_path()};
  if (fs_->link(main_path(), linked.temporary)) {
    return std::nullopt;
  }
  // The name must still lead to the file this process wrote, or the bytes are copied.
  if (identity_of(*fs_, linked.temporary) != status.identity) {
    drop_prepared(linked, *fs_);
    return std::nullopt;
  }
  return linked;
}

bool JsonStorage::known_document(const FileIdentity& identity) const {
  return identity.known() &&
         (identity == parsed_main_ || document_cache::find(main_path(), identity) != nullptr);
}

bool JsonStorage::main_file_is_document(std::string& raw) const {
  // Missing, blank, unreadable or unparsable all count as "not a document"; the reason is
  // of no use to the save.
  FileSystem::Status status;
  if (fs_->status(main_path(), status) || fs_->read_file(main_path(), raw) || is_blank(raw)) {
    return false;
  }
  if (known_document(status.identity) && identity_of(*fs_, main_path()) == status.identity) {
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
