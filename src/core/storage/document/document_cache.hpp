#pragma once

#include <filesystem>
#include <memory>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/store/file_system.hpp"

// The document this process last read from or wrote to a store's main file, kept so that the
// next load of that same, unchanged file need not parse it again. It holds one document at a
// time, of whichever store was used last (in memory about the size of the file's text). The
// file's identity (device, inode, size, modification time) decides: any difference, and the
// file is read again. Safe to use from any thread.
namespace quenbar::storage::document_cache {

// The document at `main_path` while the file there has this identity; null otherwise.
std::shared_ptr<const AppStorageData> find(const std::filesystem::path& main_path,
                                           const FileIdentity& identity);

// Keeps `document` as the content of `main_path` while the file has this identity (an unknown
// identity keeps nothing), in place of whatever was kept before. `own_text`: the file holds
// exactly serialize_storage_data of the document (this process wrote it). The document must
// not be changed once kept.
void remember(const std::filesystem::path& main_path, const FileIdentity& identity,
              std::shared_ptr<AppStorageData> document, bool own_text = false);

// The document kept for `main_path` at this identity, for a change that saves it again: handed
// over when nothing else holds it, copied otherwise. What is known of the file stays
// (holds_own_text), but find gives nothing for it until the next remember. Null when no
// document is kept for it.
std::shared_ptr<AppStorageData> take(const std::filesystem::path& main_path,
                                     const FileIdentity& identity);

// Whether the document kept for `main_path` at this identity was remembered with own_text.
bool holds_own_text(const std::filesystem::path& main_path, const FileIdentity& identity);

// Drops what is kept for `main_path`.
void forget(const std::filesystem::path& main_path);

}  // namespace quenbar::storage::document_cache
