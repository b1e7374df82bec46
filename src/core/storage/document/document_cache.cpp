/*
 * Keeps a single process-wide entry, shared by all stores and guarded by one mutex. remember
 * replaces it whole, find and text_of hand out shared pointers into it, and take removes the
 * document while leaving the text. These lookups need a known identity, and both it and the path
 * must match.
 */
#include "core/storage/document/document_cache.hpp"

#include <mutex>
#include <utility>

namespace quenbar::storage::document_cache {

namespace {

struct Entry {
  std::filesystem::path main_path;
  FileIdentity identity;
  std::shared_ptr<AppStorageData> document;
  std::shared_ptr<const std::string> text;
  bool own_text = false;

  // A default entry has no text, which is how an empty cache is told from a filled one.
  bool holds(const std::filesystem::path& path, const FileIdentity& seen) const {
    return text != nullptr && identity == seen && main_path == path;
  }
};

std::mutex& guard() {
  static std::mutex mutex;
  return mutex;
}

Entry& entry() {
  static Entry kept;
  return kept;
}

}  // namespace

Kept find(const std::filesystem::path& main_path, const FileIdentity& identity) {
  if (!identity.known()) {
    return {};
  }
  const std::lock_guard lock(guard());
  const Entry& kept = entry();
  if (!kept.holds(main_path, identity) || !kept.document) {
    return {};
  }
  return {kept.document, kept.text, kept.own_text};
}

Kept text_of(const std::filesystem::path& main_path, const FileIdentity& identity) {
  if (!identity.known()) {
    return {};
  }
  const std::lock_guard lock(guard());
  const Entry& kept = entry();
  if (!kept.holds(main_path, identity)) {
    return {};
  }
  return {nullptr, kept.text, kept.own_text};
}

std::shared_ptr<AppStorageData> take(const std::filesystem::path& main_path,
                                     const FileIdentity& identity) {
  if (!identity.known()) {
    return nullptr;
  }
  std::shared_ptr<AppStorageData> kept;
  {
    const std::lock_guard lock(guard());
    Entry& entry_now = entry();
    if (!entry_now.holds(main_path, identity)) {
      return nullptr;
    }
    // Moved out under the lock, so later calls to find get nothing and the cache can give the
    // document to no new holder.
    kept = std::move(entry_now.document);
  }
  // A reader that found the document meanwhile may still be copying it.
  if (kept && kept.use_count() > 1) {
    // The other holders keep the original unchanged, and the caller gets a copy it may alter.
    return std::make_shared<AppStorageData>(*kept);
  }
  return kept;
}

void remember(const std::filesystem::path& main_path, const FileIdentity& identity,
              std::shared_ptr<AppStorageData> document, std::shared_ptr<const std::string> text,
              bool own_text) {
  // Stays empty when the identity is unknown or a pointer is null, so the swap then clears
  // whatever was kept, even for another path.
  Entry replaced;
  if (identity.known() && document && text) {
    replaced = {main_path, identity, std::move(document), std::move(text), own_text};
  }
  {
    const std::lock_guard lock(guard());
    std::swap(entry(), replaced);
  }
  // The previous document and text are freed here, outside the lock.
}

// Goes by path alone, whatever the identity; an entry kept for another path stays.
void forget(const std::filesystem::path& main_path) {
  Entry dropped;
  {
    const std::lock_guard lock(guard());
    if (entry().main_path == main_path) {
      std::swap(entry(), dropped);
    }
  }
}

}  // namespace quenbar::storage::document_cache
