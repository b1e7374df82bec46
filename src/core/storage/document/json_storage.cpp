// Loading and saving the store's document.
//
// A load answers the document this process kept (document_cache, kept_document) instead of
// parsing the file: the main file's identity is the kept one (device, inode, size, modification
// and change times) and its bytes, read under the store's lock, equal the kept text. A change
// takes that kept document over instead of copying it, on the same proof (load_for_change).
//
// A save runs these steps under the store's lock; each one's speed path and what it relies on:
//  1. verify_main: the main file's bytes are compared with the kept text. Where they are equal
//     and links are allowed, the file is linked under the backup's temporary name and its bytes
//     read through that name and compared again: that link becomes the backup, nothing copied.
//  2. write_backup_copy, on a thread of its own when no link was made: the kept text itself is
//     written out and synced when the main file holds it; else the main file's bytes once they
//     parse; else no backup is made, so a damaged main file never replaces a good backup.
//  3. make_new_text, meanwhile: an added history entry is written from parts of the kept text
//     around the new entry, as the kept text is this process's own writing of the document and
//     the main file's bytes were compared equal to it in step 1; else the whole document. Text
//     the writer does not vouch for is parsed back before anything is placed.
//  4. write_main_placing_backup: the backup is renamed into place (and the folder synced) on a
//     thread of its own while the new text is written and synced beside the main file.
//  5. The new main file is renamed over the old one, only once both are done.
//  6. remember_written: the document and its exact text are kept for the next load or change.
// Anything not proven falls back to reading and parsing the file. On every failure each thread
// started is joined and each temporary file prepared is removed (save_guards.hpp).
//
// Crash states, what is on disk if the process dies:
//  - in steps 1 to 4, while comparing, linking or writing either temporary file: main and
//    backup as before, and temporary files that the next save removes;
//  - after the backup's rename (step 4): main as before, backup the previous main file (a
//    document);
//  - after the main file's rename (step 5): main the new document, backup the previous one.
// At every point one of the two names holds a whole document.
#include "core/storage/document/json_storage.hpp"

#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/error.hpp"
#include "core/storage/document/document_cache.hpp"
#include "core/storage/document/save_guards.hpp"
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
  if (const auto kept = kept_document(seen)) {
    return *kept;
  }

  std::optional<AppStorageData> data;
  // The bytes of the main file, while it held still as they were read.
  auto text = std::make_shared<std::string>();
  FileIdentity read_from;
  try {
    data = read_storage_file(main_path(), *fs_, text.get());
    if (data && seen.known() && identity_of(*fs_, main_path()) == seen) {
      read_from = seen;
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
      document_cache::remember(main_path(), read_from, std::make_shared<AppStorageData>(*data),
                               std::move(text));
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

bool JsonStorage::main_file_holds(const std::string& text, const FileIdentity& seen) const {
  bool same = false;
  FileSystem::Status status;
  return !fs_->compare_file(main_path(), text, same, status) && same && status.identity == seen;
}

std::shared_ptr<const AppStorageData> JsonStorage::kept_document(const FileIdentity& seen) const {
  const document_cache::Kept kept = document_cache::find(main_path(), seen);
  if (!kept.document) {
    return nullptr;
  }
  if (!main_file_holds(*kept.text, seen)) {
    document_cache::forget(main_path());
    return nullptr;
  }
  return kept.document;
}

std::shared_ptr<const AppStorageData> JsonStorage::load_shared() const {
  {
    const StoreLock lock = lock_for_load();
    if (auto kept = kept_document(identity_of(*fs_, main_path()))) {
      return kept;
    }
  }
  return std::make_shared<const AppStorageData>(load());
}

std::shared_ptr<AppStorageData> JsonStorage::load_for_change() const {
  const FileIdentity seen = identity_of(*fs_, main_path());
  const document_cache::Kept kept = document_cache::text_of(main_path(), seen);
  if (kept.text) {
    if (main_file_holds(*kept.text, seen)) {
      if (auto document = document_cache::take(main_path(), seen)) {
        return document;
      }
    } else {
      document_cache::forget(main_path());
    }
  }
  return std::make_shared<AppStorageData>(load());
}

JsonStorage::VerifiedMain JsonStorage::verify_main() const {
  FileSystem::Status status;
  if (fs_->status(main_path(), status)) {
    return {};
  }
  const document_cache::Kept kept = document_cache::text_of(main_path(), status.identity);
  if (!kept.text) {
    return {};
  }
  VerifiedMain verified{kept.text, kept.own_text, std::nullopt};
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const PreparedFile linked{
      temporary_path_for(
          backup_path(), ::getpid(),
          static_cast<unsigned long long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count())),
      backup_path()};
  // A main name that is a symbolic link is never linked: the backup would be that link.
  FileSystem::Status entry;
  if (fs_->symlink_status(main_path(), entry) || !entry.regular_file ||
      fs_->link(main_path(), linked.temporary)) {
    // The main file itself is compared; the backup is then the kept text written out.
    return main_file_holds(*kept.text, status.identity) ? verified : VerifiedMain{};
  }
  // The bytes are read through the new name, so what is compared is what the backup will hold;
  // the main name must still lead to that same file. The link changed the file's change time.
  bool same = false;
  FileSystem::Status linked_status;
  FileSystem::Status main_now;
  if (fs_->compare_file(linked.temporary, *kept.text, same, linked_status) || !same ||
      linked_status.identity.device != status.identity.device ||
      linked_status.identity.inode != status.identity.inode || fs_->status(main_path(), main_now) ||
      main_now.identity != linked_status.identity) {
    drop_prepared(linked, *fs_);
    return {};
  }
  verified.linked = linked;
  return verified;
}

struct JsonStorage::NewText {
  // Parts of the kept text around what changed, written from where they are; else `whole`.
  std::optional<SplicedText> spliced;
  std::string whole;
  // The text reads back as the very document saved.
  bool exact = false;
};

void JsonStorage::save(const AppStorageData& data, const TextEdit& edit,
                       std::shared_ptr<AppStorageData> kept) const {
  validate_storage_data(data);
  const StoreLock lock = lock_for_change();

  VerifiedMain main_file = verify_main();  // 1
  const bool splice = edit && main_file.text && main_file.own_text;
  if (main_file.linked && !splice) {
    // Nothing needs the kept text any more: it is freed before the new text is made.
    main_file.text.reset();
    document_cache::forget(main_path());
  }
  HeldTemporary backup(*fs_, main_file.linked);
  // Declared after `backup`, which it fills: joined before a failure drops that file.
  std::optional<BesideTask> backup_writer;
  if (!backup) {
    backup_writer.emplace([&] { write_backup_copy(main_file.text.get(), backup); });  // 2
  }
  NewText text = make_new_text(data, splice ? &edit : nullptr, main_file.text.get());  // 3
  if (backup_writer) {
    backup_writer->wait();
  }
  document_cache::forget(main_path());

  FileIdentity written;
  HeldTemporary main = write_main_placing_backup(text, backup, written);  // 4
  main.put_in_place();                                                    // 5
  remember_written(data, text, written, std::move(kept));                 // 6
  if (lock.held()) {
    const std::filesystem::path targets[] = {main_path(), backup_path(), corrupt_path()};
    remove_stale_temporaries(targets, *fs_);
  }
}

void JsonStorage::write_backup_copy(const std::string* kept_text, HeldTemporary& backup) const {
  std::string previous;
  if (kept_text != nullptr) {
    backup.hold(write_prepared(backup_path(), *kept_text, *fs_));
  } else if (main_file_is_document(previous)) {
    backup.hold(write_prepared(backup_path(), previous, *fs_));
  }
}

JsonStorage::NewText JsonStorage::make_new_text(const AppStorageData& data, const TextEdit* edit,
                                                const std::string* kept_text) {
  NewText text;
  if (edit != nullptr) {
    text.spliced = (*edit)(*kept_text, text.exact);
  }
  if (text.spliced && !text.exact) {
    text.whole = text.spliced->joined();
    text.spliced.reset();
  } else if (!text.spliced) {
    text.whole = serialize_storage_data(data, &text.exact);
  }
  if (!text.exact) {
    check_loadable(text.whole);
  }
  return text;
}

HeldTemporary JsonStorage::write_main_placing_backup(const NewText& text, HeldTemporary& backup,
                                                     FileIdentity& written) const {
  // A crash at any point leaves a document in one of the two names: the main file is replaced
  // only after this returns, once both are done.
  std::optional<BesideTask> backup_placer;
  if (backup) {
    backup_placer.emplace([&backup] { backup.put_in_place(); });
  }
  const std::string_view whole = text.whole;
  HeldTemporary main(*fs_,
                     write_prepared(main_path(),
                                    text.spliced ? text.spliced->pieces()
                                                 : std::span<const std::string_view>(&whole, 1),
                                    *fs_, &written));
  if (backup_placer) {
    backup_placer->wait();
  }
  return main;
}

void JsonStorage::remember_written(const AppStorageData& data, NewText& text,
                                   const FileIdentity& written,
                                   std::shared_ptr<AppStorageData> kept) const {
  // Exact text loads back as this very document (a document of another schema would not
  // load as it is). The rename changed the file's change time: it is looked at again, and kept
  // only while the name still leads to the file just written.
  FileSystem::Status placed;
  if (!text.exact || data.schema_version != kCurrentSchemaVersion ||
      fs_->status(main_path(), placed) || placed.identity.device != written.device ||
      placed.identity.inode != written.inode) {
    return;
  }
  auto kept_text = std::make_shared<const std::string>(text.spliced ? text.spliced->joined()
                                                                    : std::move(text.whole));
  if (kept.get() != &data) {
    kept = std::make_shared<AppStorageData>(data);
  }
  document_cache::remember(main_path(), placed.identity, std::move(kept), std::move(kept_text),
                           true);
}

bool JsonStorage::main_file_is_document(std::string& raw) const {
  // Missing, blank, unreadable or unparsable all count as "not a document"; the reason is
  // of no use to the save.
  if (fs_->read_file(main_path(), raw) || is_blank(raw)) {
    return false;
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
