// The reference library in the storage engine.
#include <algorithm>

#include "core/json/record_text.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/projects/track_project_list.hpp"
#include "core/storage/records/references/reference_library.hpp"
#include "core/storage/store/record_ids.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

namespace {

constexpr std::uint64_t kReferenceFileNameMaxChars = 255;
constexpr std::uint64_t kReferenceTitleMaxChars = 120;
constexpr std::uint64_t kReferenceArtistMaxChars = 120;
constexpr std::uint64_t kReferenceCommentMaxChars = 2000;

std::string normalize_file_name(std::string file_name) {
  return normalize_text(std::move(file_name), "Reference file name", kReferenceFileNameMaxChars,
                        false);
}

// The user's texts of an entry, normalised in the order the checks are reported.
struct ReferenceTexts {
  std::string title;
  std::string artist;
  std::string comment;
  std::vector<std::string> tags;
};

// Works on the arguments alone, so both callers run it before they take the lock and load the
// document.
ReferenceTexts normalize_texts(std::string title, std::string artist, std::string comment,
                               std::vector<std::string> tags) {
  ReferenceTexts texts;
  texts.title = normalize_text(std::move(title), "Reference title", kReferenceTitleMaxChars, false);
  texts.artist =
      normalize_text(std::move(artist), "Reference artist", kReferenceArtistMaxChars, true);
  texts.comment =
      normalize_text(std::move(comment), "Reference comment", kReferenceCommentMaxChars, true);
  texts.tags = normalize_reference_tags(std::move(tags));
  return texts;
}

}  // namespace

JsonStorage::References JsonStorage::load_references() const {
  return load().references;
}

// What depends only on the arguments is settled first, and what depends on the stored library (its
// size, its paths, the new id) waits for the lock. A throw at either stage comes before save, so
// the stored document stays as it was.
JsonStorage::References JsonStorage::add_reference_entry(NewReferenceEntry entry,
                                                         std::uint64_t now_ms) const {
  std::string path = normalize_path_string(std::move(entry.path));
  require_regular_file(path);
  std::string file_name = normalize_file_name(std::move(entry.file_name));
  ReferenceTexts texts = normalize_texts(std::move(entry.title), std::move(entry.artist),
                                         std::move(entry.comment), std::move(entry.tags));

  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  // Fullness is tested before the path, so adding a path already listed to a full library reports
  // the full library and not the duplicate.
  if (data.references.size() >= StorageError::kReferenceLibraryLimit) {
    throw StorageError::reference_library_full();
  }
  // Paths are compared as exact strings. The new one has been normalised above, and it must be, or
  // another spelling of a stored path would pass as new.
  const bool taken = std::any_of(data.references.begin(), data.references.end(),
                                 [&path](const ReferenceEntry& e) { return e.path == path; });
  if (taken) {
    throw StorageError::duplicate_reference_path(path);
  }

  ReferenceEntry stored;
  stored.id = new_record_id("reference", now_ms, data.references);
  stored.file = std::move(entry.file);
  // Path and file name are held twice, in the entry and in its file information. The normalised
  // values overwrite whatever the caller's file information carried, so the two copies agree. The
  // copies are made here, before the moves below empty the locals.
  stored.file.path = path;
  stored.file.file_name = file_name;
  stored.path = std::move(path);
  stored.file_name = std::move(file_name);
  stored.title = std::move(texts.title);
  stored.artist = std::move(texts.artist);
  stored.tags = std::move(texts.tags);
  stored.comment = std::move(texts.comment);
  stored.analysis = std::move(entry.analysis);
  stored.added_at_ms = now_ms;
  stored.updated_at_ms = now_ms;
  // A new entry goes first, even before one with a later time.
  data.references.insert(data.references.begin(), std::move(stored));
  save(data);
  // The list is a member of a local and not a local itself, so without std::move the return would
  // copy it.
  return std::move(data.references);
}

// Changes the user's texts and the update time only. The file is not looked at, so an entry can
// still be edited while its file is gone.
JsonStorage::References JsonStorage::update_reference_entry(const std::string& reference_id,
                                                            std::string title, std::string artist,
                                                            std::vector<std::string> tags,
                                                            std::string comment,
                                                            std::uint64_t now_ms) const {
  ReferenceTexts texts =
      normalize_texts(std::move(title), std::move(artist), std::move(comment), std::move(tags));
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  ReferenceEntry& entry = find_reference_mut(data.references, reference_id);
  entry.title = std::move(texts.title);
  entry.artist = std::move(texts.artist);
  entry.tags = std::move(texts.tags);
  entry.comment = std::move(texts.comment);
  entry.updated_at_ms = now_ms;
  // Sorting comes last because it moves records about: afterwards `entry` may refer to a different
  // one and must not be used.
  sort_references(data.references);
  save(data);
  return std::move(data.references);
}

// Points an entry at another file. Id, title, artist, tags, comment and the time it was added are
// kept. Path, file name, file information and analysis are replaced, and an empty `analysis`
// clears the old one.
JsonStorage::References JsonStorage::relink_reference_entry(
    const std::string& reference_id, std::string path, std::string file_name,
    audio::decode::AudioFileInfo file, std::optional<audio::metrics::AudioAnalysisResult> analysis,
    std::uint64_t now_ms) const {
  path = normalize_path_string(std::move(path));
  require_regular_file(path);
  file_name = normalize_file_name(std::move(file_name));

  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  // Another entry's path is reported before an unknown id.
  const bool taken =
      std::any_of(data.references.begin(), data.references.end(),
                  [&](const ReferenceEntry& e) { return e.id != reference_id && e.path == path; });
  if (taken) {
    throw StorageError::duplicate_reference_path(path);
  }
  ReferenceEntry& entry = find_reference_mut(data.references, reference_id);
  // Copied and not moved, since the path is needed again for the file information and for the
  // linked projects.
  entry.path = path;
  entry.file_name = file_name;
  entry.file = std::move(file);
  entry.file.path = path;
  entry.file.file_name = std::move(file_name);
  entry.analysis = std::move(analysis);
  entry.updated_at_ms = now_ms;

  // A linked project keeps its own copy of the path, which has to follow the entry. Projects are
  // matched by id only: one that names the same path without a link is left alone. The new times
  // are why the projects are sorted again as well.
  for (TrackProject& project : data.track_projects) {
    if (project.reference_id == reference_id) {
      project.reference_path = path;
      project.updated_at_ms = now_ms;
    }
  }
  sort_projects(data.track_projects);
  sort_references(data.references);
  save(data);
  return std::move(data.references);
}

JsonStorage::References JsonStorage::delete_reference_entry(const std::string& reference_id) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  const auto removed = std::erase_if(
      data.references, [&reference_id](const ReferenceEntry& e) { return e.id == reference_id; });
  if (removed == 0) {
    throw StorageError::reference_not_found(reference_id);
  }
  // Linked projects keep the file as a free reference; their times and order stay.
  for (TrackProject& project : data.track_projects) {
    // Without this the project would keep the id of an entry that no longer exists. The path is
    // deliberately not reset with it.
    if (project.reference_id == reference_id) {
      project.reference_id.reset();
    }
  }
  save(data);
  return std::move(data.references);
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::ReferenceEntry);
