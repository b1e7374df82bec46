/*
 * Pins the exact wording of storage errors. A table pairs each error, built by its factory, with
 * the text it must show, and a single loop compares that text with what(). The limits 50, 200, 20
 * and 100 and the schema version 10 appear in the expected texts as plain digits, so a message
 * that changes with its limit needs its row changed too.
 */
#include "core/storage/store/storage_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace quenbar::storage {
namespace {

TEST(StorageErrorTest, DisplayTextsAreExact) {
  // Identifiers and paths must come through untouched: "a-1 " keeps its trailing space and "/a
  // b.wav" its inner one. 4294967295 is the largest 32-bit unsigned value and would print as -1 if
  // it were ever treated as signed. The EACCES row relies on Linux, where that error has number
  // 13.
  const std::vector<std::pair<StorageError, std::string>> cases = {
      {StorageError::empty_path(), "Path is empty."},
      {StorageError::empty_field("Project name"), "Project name is empty."},
      {StorageError::project_not_found("p-1"), "Track project was not found: p-1"},
      {StorageError::version_not_found("v-1"), "Track project version was not found: v-1"},
      {StorageError::history_entry_not_found("a-1 "), "Analysis history entry was not found: a-1 "},
      {StorageError::linked_file_not_found("l-1"), "Project linked file was not found: l-1"},
      {StorageError::checklist_item_not_found("c-1"), "Release checklist item was not found: c-1"},
      {StorageError::reference_not_found("r-1"), "Reference entry was not found: r-1"},
      {StorageError::duplicate_reference_path("/a b.wav"),
       "A reference entry already uses this file: /a b.wav"},
      {StorageError::too_many_custom_items(),
       "A project cannot contain more than 50 custom checklist items."},
      {StorageError::reference_library_full(),
       "The reference library cannot contain more than 200 entries."},
      {StorageError::too_many_tags(), "A reference entry cannot contain more than 20 tags."},
      {StorageError::invalid_creative_brief("m"), "Creative brief is invalid: m"},
      {StorageError::invalid_production_profile("m"), "Production profile is invalid: m"},
      {StorageError::invalid_production_plan("m"), "Production plan is invalid: m"},
      {StorageError::invalid_ear_training_progress("m"), "Ear training progress is invalid: m"},
      {StorageError::unsupported_schema_version(4294967295u),
       "Storage schema version 4294967295 is newer than supported version 10."},
      {StorageError::text_too_long("Version label", 100),
       "Version label is longer than 100 characters."},
      {StorageError::file_unavailable("/gone.wav"),
       "Recent file is unavailable or was moved: /gone.wav"},
      {StorageError::io(std::error_code(EACCES, std::system_category())),
       "Storage I/O error: Permission denied (os error 13)"},
      {StorageError::json("missing field `settings`"),
       "Storage JSON error: missing field `settings`"},
  };
  // The expected texts differ from row to row, so a failed comparison names its row without a
  // trace, and EXPECT lets the remaining rows run.
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(std::string(error.what()), text);
  }
}

}  // namespace
}  // namespace quenbar::storage
