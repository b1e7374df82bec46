#include "core/storage/document/document_cache.hpp"

#include <mutex>
#include <utility>

namespace quenbar::storage::document_cache {

namespace {

struct Entry {
  std::filesystem::path main_path;
  FileIdentity identity;
  std::shared_ptr<AppStorageData> document;
  bool own_text = false;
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

std::shared_ptr<const AppStorageData> find(const std::filesystem::path& main_path,
                                           const FileIdentity& identity) {
  if (!identity.known()) {
    return nullptr;
  }
  const std::lock_guard lock(guard());
  const Entry& kept = entry();
  if (kept.identity == identity && kept.main_path == main_path) {
    return kept.document;
  }
  return nullptr;
}

bool holds_own_text(const std::filesystem::path& main_path, const FileIdentity& identity) {
  if (!identity.known()) {
    return false;
  }
  const std::lock_guard lock(guard());
  const Entry& kept = entry();
  return kept.own_text && kept.identity == identity && kept.main_path == main_path;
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
    if (entry_now.identity != identity || entry_now.main_path != main_path) {
      return nullptr;
    }
    kept = std::move(entry_now.document);
  }
  // A reader that found the document meanwhile may still be copying it.
  if (kept && kept.use_count() > 1) {
    return std::make_shared<AppStorageData>(*kept);
  }
  return kept;
}

void remember(const std::filesystem::path& main_path, const FileIdentity& identity,
              std::shared_ptr<AppStorageData> document, bool own_text) {
  Entry replaced{main_path, identity, identity.known() ? std::move(document) : nullptr, own_text};
  if (!replaced.document) {
    replaced.identity = {};
  }
  {
    const std::lock_guard lock(guard());
    std::swap(entry(), replaced);
  }
  // The previous document is freed here, outside the lock.
}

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
