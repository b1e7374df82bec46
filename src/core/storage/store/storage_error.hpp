/*
 * Declares the exception that storage code throws, with a kind for code to branch on and a text
 * for people to read. Callers obtain one from a named factory and throw it, as normalize_text does
 * for an empty or overlong field and StoreLock for a lock failure it cannot do without.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace quenbar::storage {

// The one error of every operation on stored data. what() is the exact text the command answers.
class StorageError : public std::runtime_error {
 public:
  // Each kind has one factory, except Io, which has two. A new kind needs a factory of its own,
  // since the constructor is out of reach elsewhere.
  enum class Kind {
    EmptyPath,
    EmptyField,
    ProjectNotFound,
    VersionNotFound,
    HistoryEntryNotFound,
    LinkedFileNotFound,
    ChecklistItemNotFound,
    ReferenceNotFound,
    DuplicateReferencePath,
    TooManyCustomItems,
    ReferenceLibraryFull,
    TooManyTags,
    InvalidCreativeBrief,
    InvalidProductionProfile,
    InvalidProductionPlan,
    InvalidEarTrainingProgress,
    UnsupportedSchemaVersion,
    TextTooLong,
    FileUnavailable,
    Io,
    Json,
    TooManyProjects,
    TooManyVersions,
    TooManyLinkedFiles,
  };

  // These four values are printed in the messages, so changing one also changes the text that is
  // answered. The wording "more than" means that a count equal to the limit is still allowed.
  static constexpr std::uint32_t kSupportedSchemaVersion = 10;
  static constexpr std::uint32_t kCustomItemLimit = 50;
  static constexpr std::uint32_t kReferenceLibraryLimit = 200;
  static constexpr std::uint32_t kTagLimit = 20;

  static StorageError empty_path();
  static StorageError empty_field(std::string_view label);
  static StorageError project_not_found(std::string_view id);
  static StorageError version_not_found(std::string_view id);
  static StorageError history_entry_not_found(std::string_view id);
  static StorageError linked_file_not_found(std::string_view id);
  static StorageError checklist_item_not_found(std::string_view id);
  static StorageError reference_not_found(std::string_view id);
  static StorageError duplicate_reference_path(std::string_view path);
  static StorageError too_many_custom_items();
  static StorageError reference_library_full();
  static StorageError too_many_tags();
  static StorageError invalid_creative_brief(std::string_view message);
  static StorageError invalid_production_profile(std::string_view message);
  static StorageError invalid_production_plan(std::string_view message);
  static StorageError invalid_ear_training_progress(std::string_view message);
  static StorageError unsupported_schema_version(std::uint32_t version);
  // normalize_text counts Unicode scalar values, not bytes, against max, so a two-byte "é" uses up
  // one.
  static StorageError text_too_long(std::string_view label, std::uint64_t max);
  static StorageError file_unavailable(std::string_view path);
  // The operating system's error, written as its message and number; a refusal of the file
  // system layer (a stored file that is not a regular file, say) as its message.
  static StorageError io(std::error_code error);
  static StorageError io(std::string_view message);
  static StorageError json(std::string_view message);
  static StorageError too_many_projects(std::size_t limit);
  static StorageError too_many_versions(std::size_t limit);
  static StorageError too_many_linked_files(std::size_t limit);

  Kind kind() const noexcept { return kind_; }

 private:
  // Private, so that a kind is paired with its text only inside the class. It must stay
  // non-explicit, because the factories return a braced {kind, text} list.
  StorageError(Kind kind, std::string text);
  Kind kind_;
};

}  // namespace quenbar::storage
