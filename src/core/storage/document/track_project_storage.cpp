// Track projects, their versions, linked files and reference links in the storage engine.
#include <algorithm>

#include "core/json/record_text.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/production/production_plan_validation.hpp"
#include "core/storage/records/projects/track_project_list.hpp"
#include "core/storage/store/record_ids.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"
#include "core/storage/store/unicode_case.hpp"

namespace quenbar::storage {

namespace {

constexpr std::uint64_t kProjectNameMaxChars = 80;
constexpr std::uint64_t kProjectNotesMaxChars = 10000;
constexpr std::uint64_t kVersionLabelMaxChars = 100;
constexpr std::uint64_t kVersionNotesMaxChars = 2000;
constexpr std::uint64_t kLinkedFileLabelMaxChars = 100;
constexpr std::uint64_t kAudioFileNameMaxChars = 255;
constexpr std::uint64_t kAudioFormatMaxChars = 20;

std::string normalize_version_label(std::string label) {
  return normalize_text(std::move(label), "Version label", kVersionLabelMaxChars, false);
}

std::string normalize_version_notes(std::string notes) {
  return normalize_text(std::move(notes), "Version notes", kVersionNotesMaxChars, true);
}

// Throws for an unknown id, so callers need no check of their own. The reference points into
// project.versions and holds only until that vector changes.
TrackProjectVersion& find_version_mut(TrackProject& project, const std::string& version_id) {
  const auto found =
      std::find_if(project.versions.begin(), project.versions.end(),
                   [&version_id](const TrackProjectVersion& v) { return v.id == version_id; });
  if (found == project.versions.end()) {
    throw StorageError::version_not_found(version_id);
  }
  return *found;
}

}  // namespace

// The common path of edits to a single project: lock, load, find, change, stamp, sort, save.
// `change` works on the copy just loaded, so if it throws, nothing is written and the stored
// project keeps its time. It is called exactly once, which is why callers may move captured values
// out of their own variables. Edits that need other parts of the document, or that may end without
// a save, spell out these steps themselves.
JsonStorage::Projects JsonStorage::change_project(
    const std::string& project_id, std::uint64_t now_ms,
    const std::function<void(TrackProject&)>& change) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  TrackProject& project = find_project_mut(data.track_projects, project_id);
  change(project);
  // The stamp comes before the sort because sorting may put another project where `project`
  // points.
  project.updated_at_ms = now_ms;
  sort_projects(data.track_projects);
  save(data);
  // std::move is needed here: the list is a member of `data`, so a plain return would copy it.
  return std::move(data.track_projects);
}

void JsonStorage::require_regular_file(const std::string& path) const {
  FileSystem::Status status;
  // The NUL test comes first because system calls read a path only up to its first NUL, so
  // "a.wav\0x" could otherwise be tested as "a.wav". `status` is read only after the call has
  // reported no error.
  if (path.find('\0') != std::string::npos || fs_->status(path, status) || !status.regular_file) {
    throw StorageError::file_unavailable(path);
  }
}

JsonStorage::Projects JsonStorage::load_track_projects() const {
  return load().track_projects;
}

// The name is normalised before the lock. The limit is tested on the loaded list, under the same
// lock as the insertion, so two creations at once cannot both take the last place.
JsonStorage::Projects JsonStorage::create_track_project(std::string name,
                                                        std::uint64_t now_ms) const {
  name = normalize_text(std::move(name), "Project name", kProjectNameMaxChars, false);
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  if (data.track_projects.size() >= kTrackProjectLimit) {
    throw StorageError::too_many_projects(kTrackProjectLimit);
  }
  TrackProject project;
  project.id = new_record_id("project", now_ms, data.track_projects);
  project.name = std::move(name);
  project.created_at_ms = now_ms;
  project.updated_at_ms = now_ms;
  // A fresh project has all three times equal. Later edits move updated_at_ms, while this one
  // follows the notes alone.
  project.notes_updated_at_ms = now_ms;
  // A new project goes first, even before one with a later time (a clock set back).
  data.track_projects.insert(data.track_projects.begin(), std::move(project));
  save(data);
  return std::move(data.track_projects);
}

// Removes the project with the versions and links it holds. The times of the others do not change,
// so their order stands and no sort is needed.
JsonStorage::Projects JsonStorage::delete_track_project(const std::string& project_id) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  const auto removed = std::erase_if(
      data.track_projects, [&project_id](const TrackProject& p) { return p.id == project_id; });
  // An unknown id is an error and not a silent success, and it is reported before anything is
  // saved.
  if (removed == 0) {
    throw StorageError::project_not_found(project_id);
  }
  save(data);
  return std::move(data.track_projects);
}

JsonStorage::Projects JsonStorage::rename_track_project(const std::string& project_id,
                                                        std::string name,
                                                        std::uint64_t now_ms) const {
  name = normalize_text(std::move(name), "Project name", kProjectNameMaxChars, false);
  return change_project(project_id, now_ms,
                        [&name](TrackProject& project) { project.name = std::move(name); });
}

JsonStorage::Projects JsonStorage::set_track_project_status(const std::string& project_id,
                                                            TrackProjectStatus status,
                                                            std::uint64_t now_ms) const {
  return change_project(project_id, now_ms,
                        [status](TrackProject& project) { project.status = status; });
}

JsonStorage::Projects JsonStorage::update_track_project_notes(const std::string& project_id,
                                                              std::string notes,
                                                              std::uint64_t now_ms) const {
  notes = normalize_text(std::move(notes), "Project notes", kProjectNotesMaxChars, true);
  return change_project(project_id, now_ms, [&notes, now_ms](TrackProject& project) {
    project.notes = std::move(notes);
    // The notes have a time of their own beside the project's. It is set even if the text is the
    // same as before.
    project.notes_updated_at_ms = now_ms;
  });
}

// Sets a free path, one that belongs to no library entry. Whether the file exists is not tested,
// unlike in the methods that call require_regular_file. An empty path clears the reference
// altogether.
JsonStorage::Projects JsonStorage::set_track_project_reference(
    const std::string& project_id, std::optional<std::string> reference_path,
    std::uint64_t now_ms) const {
  if (reference_path) {
    reference_path = normalize_path_string(std::move(*reference_path));
  }
  return change_project(project_id, now_ms, [&reference_path](TrackProject& project) {
    project.reference_path = std::move(reference_path);
    // The link must go with the old path. If it stayed, a later relink of that library entry would
    // overwrite the path chosen here.
    project.reference_id.reset();
  });
}

// Links the project to a library entry, or unlinks it when no id is given. It does not go through
// change_project because it has to read the reference list of the same loaded document, under the
// same lock.
JsonStorage::Projects JsonStorage::set_track_project_reference_entry(
    const std::string& project_id, const std::optional<std::string>& reference_id,
    std::uint64_t now_ms) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  std::optional<std::string> reference_path;
  if (reference_id) {
    // The entry is looked up before the project, so a call naming neither reports the entry.
    const auto entry =
        std::find_if(data.references.begin(), data.references.end(),
                     [&reference_id](const ReferenceEntry& e) { return e.id == *reference_id; });
    if (entry == data.references.end()) {
      throw StorageError::reference_not_found(*reference_id);
    }
    // The project gets a copy of the path. relink_reference_entry updates that copy when the entry
    // moves to another file.
    reference_path = entry->path;
  }
  TrackProject& project = find_project_mut(data.track_projects, project_id);
  // Id and path are set together: both come from the entry or both are empty. Unlinking here
  // therefore also drops the path, while deleting the library entry leaves it in place.
  project.reference_id = reference_id;
  project.reference_path = std::move(reference_path);
  project.updated_at_ms = now_ms;
  sort_projects(data.track_projects);
  save(data);
  return std::move(data.track_projects);
}

// Stores a whole history entry inside the project as a new version. change_project would always
// stamp and save, but a repeated call has to end without either, so the steps are written out
// here.
JsonStorage::Projects JsonStorage::add_project_version(const std::string& project_id,
                                                       std::string label, std::string notes,
                                                       AnalysisHistoryEntry history_entry,
                                                       std::uint64_t now_ms) const {
  label = normalize_version_label(std::move(label));
  notes = normalize_version_notes(std::move(notes));
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  TrackProject& project = find_project_mut(data.track_projects, project_id);
  // A version is recognised by the id of its history entry. Adding the same one again returns the
  // list unchanged, and the new label and notes are ignored.
  const bool already_held = std::any_of(project.versions.begin(), project.versions.end(),
                                        [&history_entry](const TrackProjectVersion& v) {
                                          return v.history_entry.id == history_entry.id;
                                        });
  if (already_held) {
    return std::move(data.track_projects);
  }
  // Tested after the repeat, so adding an entry already held succeeds even when the project is
  // full.
  if (project.versions.size() >= kProjectVersionLimit) {
    throw StorageError::too_many_versions(kProjectVersionLimit);
  }
  TrackProjectVersion version;
  version.id = new_record_id("version", now_ms, project.versions);
  version.label = std::move(label);
  version.notes = std::move(notes);
  version.added_at_ms = now_ms;
  version.history_entry = std::move(history_entry);
  // Newest first. The id was made above, from the versions held before this one.
  project.versions.insert(project.versions.begin(), std::move(version));
  project.updated_at_ms = now_ms;
  sort_projects(data.track_projects);
  save(data);
  return std::move(data.track_projects);
}

JsonStorage::Projects JsonStorage::update_project_version(const std::string& project_id,
                                                          const std::string& version_id,
                                                          std::string label, std::string notes,
                                                          std::uint64_t now_ms) const {
  label = normalize_version_label(std::move(label));
  notes = normalize_version_notes(std::move(notes));
  // Label and notes are replaced together. The version's own id, the time it was added and its
  // history entry stay.
  return change_project(project_id, now_ms, [&](TrackProject& project) {
    TrackProjectVersion& version = find_version_mut(project, version_id);
    version.label = std::move(label);
    version.notes = std::move(notes);
  });
}

JsonStorage::Projects JsonStorage::delete_project_version(const std::string& project_id,
                                                          const std::string& version_id,
                                                          std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [&version_id](TrackProject& project) {
    // The id is copied, not referenced, because the erase below destroys the version it lives in.
    // The lookup also throws for an unknown version before anything is removed.
    const std::string entry_id = find_version_mut(project, version_id).history_entry.id;
    std::erase_if(project.versions,
                  [&version_id](const TrackProjectVersion& v) { return v.id == version_id; });
    auto& final_id = project.release_readiness.final_analysis_id;
    // An unset final id compares unequal to a string, so no separate test is needed. If the
    // version holding entry "h1" is deleted while "h1" is final, the choice is cleared; any other
    // final choice stays.
    if (final_id == entry_id) {
      final_id.reset();
    }
    auto& plan = project.production_plan;
    // An insight drawn from the deleted version's entry would name a source the project no longer
    // holds. It is tested apart from the final id, and the rest of the plan is kept.
    if (plan && plan->musical_insight &&
        musical_insight_source(*plan->musical_insight) == entry_id) {
      plan->musical_insight.reset();
    }
  });
}

// Points a version at another audio file without analysing it: only path, file name and format are
// rewritten, and the other contents of the entry stay. The change is made in the project's own
// copy, so the general history list is not touched.
JsonStorage::Projects JsonStorage::relink_project_version_source(
    const std::string& project_id, const std::string& version_id, std::string path,
    std::string file_name, std::string format, std::uint64_t now_ms) const {
  path = normalize_path_string(std::move(path));
  require_regular_file(path);
  file_name =
      normalize_text(std::move(file_name), "Audio file name", kAudioFileNameMaxChars, false);
  format = normalize_text(std::move(format), "Audio format", kAudioFormatMaxChars, false);
  return change_project(project_id, now_ms, [&](TrackProject& project) {
    AnalysisHistoryEntry& entry = find_version_mut(project, version_id).history_entry;
    entry.path = path;
    entry.file_name = file_name;
    entry.format = format;
    // File information is optional in an entry and is not created when absent. When present it
    // repeats the values above, so both places must change together. A format "wav" gives the
    // extension "wav", the format "wav" and the label "WAV".
    if (entry.file_info) {
      entry.file_info->path = path;
      entry.file_info->file_name = file_name;
      entry.file_info->extension = format;
      entry.file_info->format = format;
      entry.file_info->format_label = to_upper_case(format);
    }
  });
}

// Label and path are settled, and the file is looked at, before the lock is taken. As with
// versions, a repeated call must end without a save, so change_project is not used.
JsonStorage::Projects JsonStorage::add_project_linked_file(const std::string& project_id,
                                                           std::string label, std::string path,
                                                           std::uint64_t now_ms) const {
  label = normalize_text(std::move(label), "Linked file label", kLinkedFileLabelMaxChars, false);
  path = normalize_path_string(std::move(path));
  require_regular_file(path);
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  TrackProject& project = find_project_mut(data.track_projects, project_id);
  // One link for each path: linking the same file again changes nothing, and the label already
  // stored wins over the new one. Being tested before the limit, this also succeeds when the list
  // is full.
  const bool already_linked =
      std::any_of(project.linked_files.begin(), project.linked_files.end(),
                  [&path](const ProjectLinkedFile& file) { return file.path == path; });
  if (already_linked) {
    return std::move(data.track_projects);
  }
  if (project.linked_files.size() >= kProjectLinkedFileLimit) {
    throw StorageError::too_many_linked_files(kProjectLinkedFileLimit);
  }
  ProjectLinkedFile file;
  file.id = new_record_id("linked", now_ms, project.linked_files);
  file.label = std::move(label);
  // The path is moved only here because the search above still needed it.
  file.path = std::move(path);
  file.added_at_ms = now_ms;
  project.linked_files.insert(project.linked_files.begin(), std::move(file));
  project.updated_at_ms = now_ms;
  sort_projects(data.track_projects);
  save(data);
  return std::move(data.track_projects);
}

// Removes the link record alone; the file it names is not touched. An unknown id throws inside the
// change, so neither the time nor the stored document is altered.
JsonStorage::Projects JsonStorage::delete_project_linked_file(const std::string& project_id,
                                                              const std::string& file_id,
                                                              std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [&file_id](TrackProject& project) {
    const auto removed = std::erase_if(
        project.linked_files, [&file_id](const ProjectLinkedFile& f) { return f.id == file_id; });
    if (removed == 0) {
      throw StorageError::linked_file_not_found(file_id);
    }
  });
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::TrackProject);
