#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "core/storage/records/creative/creative_brief.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/records/production/production_plan.hpp"
#include "core/storage/records/production/production_profile.hpp"
#include "core/storage/records/projects/release_readiness.hpp"

namespace quenbar::storage {

inline constexpr std::size_t kTrackProjectLimit = 50;
inline constexpr std::size_t kProjectVersionLimit = 100;
inline constexpr std::size_t kProjectLinkedFileLimit = 100;

// Where a track stands; any value may follow any other.
enum class TrackProjectStatus { Idea, Draft, Mix, Mastering, Review, Ready, Released, Archive };

inline constexpr json::Variant<TrackProjectStatus> kTrackProjectStatuses[] = {
    {"idea", TrackProjectStatus::Idea},         {"draft", TrackProjectStatus::Draft},
    {"mix", TrackProjectStatus::Mix},           {"mastering", TrackProjectStatus::Mastering},
    {"review", TrackProjectStatus::Review},     {"ready", TrackProjectStatus::Ready},
    {"released", TrackProjectStatus::Released}, {"archive", TrackProjectStatus::Archive}};
constexpr const auto& json_variants(json::Tag<TrackProjectStatus>) {
  return kTrackProjectStatuses;
}

// One analysed export of the track: a full copy of its check, independent of the history list.
struct TrackProjectVersion {
  std::string id;  // "version-{now}-{count}"
  std::string label;
  std::string notes;
  std::uint64_t added_at_ms = 0;
  AnalysisHistoryEntry history_entry;

  friend bool operator==(const TrackProjectVersion&, const TrackProjectVersion&) = default;
};

inline auto json_record(json::Tag<TrackProjectVersion>) {
  using V = TrackProjectVersion;
  return json::record("TrackProjectVersion", json::required("id", &V::id),
                      json::required("label", &V::label), json::required("notes", &V::notes),
                      json::required("addedAtMs", &V::added_at_ms),
                      json::required("historyEntry", &V::history_entry))
      .no_array_form();
}

// Any other file the producer keeps with the project.
struct ProjectLinkedFile {
  std::string id;  // "linked-{now}-{count}"
  std::string label;
  std::string path;
  std::uint64_t added_at_ms = 0;

  friend bool operator==(const ProjectLinkedFile&, const ProjectLinkedFile&) = default;
};

inline auto json_record(json::Tag<ProjectLinkedFile>) {
  using L = ProjectLinkedFile;
  return json::record("ProjectLinkedFile", json::required("id", &L::id),
                      json::required("label", &L::label), json::required("path", &L::path),
                      json::required("addedAtMs", &L::added_at_ms))
      .no_array_form();
}

// One track on its way to release. Versions and linked files are newest first. The reference
// is a library entry (referenceId, with referencePath a copy of its path), a free path
// (referenceId null), or none (both null).
struct TrackProject {
  std::string id;  // "project-{now}-{count}"
  std::string name;
  std::uint64_t created_at_ms = 0;
  std::uint64_t updated_at_ms = 0;
  TrackProjectStatus status = TrackProjectStatus::Draft;
  std::string notes;
  std::uint64_t notes_updated_at_ms = 0;
  std::optional<std::string> reference_path;
  std::optional<std::string> reference_id;
  std::vector<ProjectLinkedFile> linked_files;
  std::vector<TrackProjectVersion> versions;
  ReleaseReadiness release_readiness;
  // The creative direction: the brief, how the work is organised, and the plan built from both.
  std::optional<CreativeBriefDraft> creative_brief;
  std::optional<ProductionProfileSnapshot> production_profile;
  std::optional<ProductionPlanSnapshot> production_plan;

  friend bool operator==(const TrackProject&, const TrackProject&) = default;
};

// Older stores lack the members added since the first release: they read with their defaults.
// null is accepted only for the reference members and the three creative ones.
inline auto json_record(json::Tag<TrackProject>) {
  using P = TrackProject;
  return json::record("TrackProject", json::required("id", &P::id),
                      json::required("name", &P::name),
                      json::required("createdAtMs", &P::created_at_ms),
                      json::required("updatedAtMs", &P::updated_at_ms),
                      json::defaulted("status", &P::status), json::defaulted("notes", &P::notes),
                      json::defaulted("notesUpdatedAtMs", &P::notes_updated_at_ms),
                      json::optional("referencePath", &P::reference_path),
                      json::optional("referenceId", &P::reference_id),
                      json::defaulted("linkedFiles", &P::linked_files),
                      json::required("versions", &P::versions),
                      json::defaulted("releaseReadiness", &P::release_readiness),
                      json::optional("creativeBrief", &P::creative_brief),
                      json::optional("productionProfile", &P::production_profile),
                      json::optional("productionPlan", &P::production_plan))
      .no_array_form();
}

// The upgrade of a project stored by an older schema, in place: notes never stamped take the
// project's time, version entries are upgraded, the checklist is repaired, a final choice that
// names no version and an insight that no longer fits are dropped, and a referenceId naming no
// library entry is cleared (the path stays). No time of the project changes.
void migrate_track_project(TrackProject& project, const std::vector<std::string>& reference_ids);

}  // namespace quenbar::storage

// Compiled once, in track_project_storage.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::TrackProject);
