/*
 * Turns each kind of storage failure into an exception carrying a fixed sentence and a matching
 * kind. A factory fills its sentence with the id, label, limit or message it is given, mostly
 * through concat, and hands it to the private constructor, which passes it through
 * json::error_text before it becomes what(). The factories only build and return the error: they
 * check no limit and throw nothing themselves, so the caller decides when a rule is broken and
 * writes the throw.
 */
#include "core/storage/store/storage_error.hpp"

#include <utility>

#include "core/json/error.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

namespace {

// Sizes the string once and then appends, so joining up to three parts takes one reservation. The
// result owns its bytes, which is why callers may pass views of std::to_string temporaries: those
// live until the end of the full expression, after the copy is made.
std::string concat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string text;
  text.reserve(a.size() + b.size() + c.size());
  text.append(a).append(b).append(c);
  return text;
}

}  // namespace

// The text is rewritten before the base class copies it, because std::runtime_error offers no way
// to change what() afterwards.
StorageError::StorageError(Kind kind, std::string text)
    : std::runtime_error(json::error_text(std::move(text))), kind_(kind) {}

StorageError StorageError::empty_path() {
  return {Kind::EmptyPath, "Path is empty."};
}

StorageError StorageError::empty_field(std::string_view label) {
  return {Kind::EmptyField, concat(label, " is empty.")};
}

StorageError StorageError::project_not_found(std::string_view id) {
  return {Kind::ProjectNotFound, concat("Track project was not found: ", id)};
}

StorageError StorageError::version_not_found(std::string_view id) {
  return {Kind::VersionNotFound, concat("Track project version was not found: ", id)};
}

StorageError StorageError::history_entry_not_found(std::string_view id) {
  return {Kind::HistoryEntryNotFound, concat("Analysis history entry was not found: ", id)};
}

StorageError StorageError::linked_file_not_found(std::string_view id) {
  return {Kind::LinkedFileNotFound, concat("Project linked file was not found: ", id)};
}

StorageError StorageError::checklist_item_not_found(std::string_view id) {
  return {Kind::ChecklistItemNotFound, concat("Release checklist item was not found: ", id)};
}

StorageError StorageError::reference_not_found(std::string_view id) {
  return {Kind::ReferenceNotFound, concat("Reference entry was not found: ", id)};
}

StorageError StorageError::duplicate_reference_path(std::string_view path) {
  return {Kind::DuplicateReferencePath, concat("A reference entry already uses this file: ", path)};
}

// The number comes from kCustomItemLimit, so the sentence follows the constant: with 50 it reads
// "A project cannot contain more than 50 custom checklist items."
StorageError StorageError::too_many_custom_items() {
  return {Kind::TooManyCustomItems,
          concat("A project cannot contain more than ", std::to_string(kCustomItemLimit),
                 " custom checklist items.")};
}

StorageError StorageError::reference_library_full() {
  return {Kind::ReferenceLibraryFull, concat("The reference library cannot contain more than ",
                                             std::to_string(kReferenceLibraryLimit), " entries.")};
}

StorageError StorageError::too_many_tags() {
  return {Kind::TooManyTags, concat("A reference entry cannot contain more than ",
                                    std::to_string(kTagLimit), " tags.")};
}

StorageError StorageError::invalid_creative_brief(std::string_view message) {
  return {Kind::InvalidCreativeBrief, concat("Creative brief is invalid: ", message)};
}

StorageError StorageError::invalid_production_profile(std::string_view message) {
  return {Kind::InvalidProductionProfile, concat("Production profile is invalid: ", message)};
}

StorageError StorageError::invalid_production_plan(std::string_view message) {
  return {Kind::InvalidProductionPlan, concat("Production plan is invalid: ", message)};
}

StorageError StorageError::invalid_ear_training_progress(std::string_view message) {
  return {Kind::InvalidEarTrainingProgress, concat("Ear training progress is invalid: ", message)};
}

// The inner concat is needed because concat takes three parts at most. Version 11 against a
// supported 10 gives "Storage schema version 11 is newer than supported version 10."
StorageError StorageError::unsupported_schema_version(std::uint32_t version) {
  return {Kind::UnsupportedSchemaVersion,
          concat("Storage schema version ", std::to_string(version),
                 concat(" is newer than supported version ",
                        std::to_string(kSupportedSchemaVersion), "."))};
}

// The label opens the sentence, so it has to read as its subject: "Title" with 80 gives "Title is
// longer than 80 characters."
StorageError StorageError::text_too_long(std::string_view label, std::uint64_t max) {
  return {Kind::TextTooLong,
          concat(label, " is longer than ", std::to_string(max)) + " characters."};
}

StorageError StorageError::file_unavailable(std::string_view path) {
  return {Kind::FileUnavailable, concat("Recent file is unavailable or was moved: ", path)};
}

StorageError StorageError::io(std::error_code error) {
  // Categories compare by identity, not by name. StoredFileError has its own values 1 and 2, which
  // would read as unrelated system errors if they were printed as "os error" numbers, so these
  // refusals keep their message alone.
  if (error.category() == stored_file_category()) {
    return io(error.message());
  }
  // A std::string argument selects the string_view overload, which adds the prefix and the kind,
  // so this does not recurse. ENOENT on Linux ends in "(os error 2)".
  return io(error.message() + " (os error " + std::to_string(error.value()) + ")");
}

StorageError StorageError::io(std::string_view message) {
  return {Kind::Io, concat("Storage I/O error: ", message)};
}

StorageError StorageError::json(std::string_view message) {
  return {Kind::Json, concat("Storage JSON error: ", message)};
}

// Here the limit is an argument rather than a constant of the class, so the sentence is right only
// if the caller passes the same limit it tested against.
StorageError StorageError::too_many_projects(std::size_t limit) {
  return {Kind::TooManyProjects, concat("The project list cannot contain more than ",
                                        std::to_string(limit), " track projects.")};
}

StorageError StorageError::too_many_versions(std::size_t limit) {
  return {Kind::TooManyVersions,
          concat("A project cannot contain more than ", std::to_string(limit), " versions.")};
}

StorageError StorageError::too_many_linked_files(std::size_t limit) {
  return {Kind::TooManyLinkedFiles,
          concat("A project cannot contain more than ", std::to_string(limit), " linked files.")};
}

}  // namespace quenbar::storage
