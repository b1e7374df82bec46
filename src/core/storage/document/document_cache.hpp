#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/store/file_system.hpp"

// The document this process last read from or wrote to a store's main file, with the exact text
// it was read from or written as, kept so that the next load of that same, unchanged file need
// not parse it again. It holds one store's at a time, whichever was used last (in memory about
// the document and the file's text). The file's identity only finds what is kept: a caller uses
// it once it has compared the file's bytes with the kept text, since an identity can match a
// file that holds other bytes. Safe to use from any thread.
namespace quenbar::storage::document_cache {

struct Kept {
  // Null when the document was taken over by a change (text_of still gives the text then).
  std::shared_ptr<const AppStorageData> document;
  std::shared_ptr<const std::string> text;
  // The text is exactly serialize_storage_data of the document (this process wrote it), so a
  // change may be made from parts of it.
  bool own_text = false;
};

// What is kept for `main_path` at this identity, the document included; all null otherwise.
Kept find(const std::filesystem::path& main_path, const FileIdentity& identity);

// The same without the document, which a change may then take over without a copy.
Kept text_of(const std::filesystem::path& main_path, const FileIdentity& identity);

// Keeps `document` and `text` as the content of `main_path` while the file has this identity (an
// unknown identity keeps nothing), in place of whatever was kept before. The document parses
// from or is written as the text. Neither may be changed once kept.
void remember(const std::filesystem::path& main_path, const FileIdentity& identity,
              std::shared_ptr<AppStorageData> document, std::shared_ptr<const std::string> text,
              bool own_text = false);

// The document kept for `main_path` at this identity, for a change that saves it again: handed
// over when nothing else holds it, copied otherwise. The text stays (text_of), but find gives
// nothing for it until the next remember. Null when no document is kept for it.
std::shared_ptr<AppStorageData> take(const std::filesystem::path& main_path,
                                     const FileIdentity& identity);

// Drops what is kept for `main_path`.
void forget(const std::filesystem::path& main_path);

}  // namespace quenbar::storage::document_cache
