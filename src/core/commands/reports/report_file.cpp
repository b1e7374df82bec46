/*
 * Carries out the file work of the reports through storage::FileSystem and turns its error codes
 * and refusals into the small outcome types the commands switch on. A write first collects the
 * identities of the protected folder and the store's files, then passes them with the bytes to one
 * replace call. A read passes its limit straight to the file system. Nothing here throws a
 * CommandError; choosing the user's text is left to the caller.
 */
#include "core/commands/reports/report_file.hpp"

#include <utility>

#include "core/storage/document/json_storage.hpp"

namespace quenbar::commands::reports {

namespace {

using storage::FileSystem;

// A path holding NUL would name a shorter path at the system call: refuse it instead.
bool holds_nul(const std::filesystem::path& path) {
  return path.native().find('\0') != std::string::npos;
}

// The protected folder and the store's files in it, as far as they exist.
FileSystem::ReplaceGuard guarded_places(const ProtectedFolder& protected_folder,
                                        FileSystem& files) {
  // An empty guard is a valid answer and means that nothing is protected.
  FileSystem::ReplaceGuard guard;
  if (!protected_folder || holds_nul(*protected_folder)) {
    return guard;
  }
  FileSystem::Status status;
  // status() answers an error code, so the negation means success. A folder or file whose status
  // fails is left out instead of stopping the save.
  if (!files.status(*protected_folder, status)) {
    guard.folder = status.identity;
  }
  for (const char* name :
       {storage::kMainFileName, storage::kBackupFileName, storage::kCorruptFileName,
        storage::kLockFileName, storage::kLegacyMainFileName, storage::kLegacyBackupFileName,
        storage::kLegacyCorruptFileName}) {
    if (!files.status(*protected_folder / name, status)) {
      guard.files.push_back(status.identity);
    }
  }
  return guard;
}

}  // namespace

std::string os_error_text(std::error_code error) {
  // For example, EACCES on Linux gives "Permission denied (os error 13)".
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

ReportWrite write_report_file(const std::filesystem::path& path, std::string_view bytes,
                              const ProtectedFolder& protected_folder, FileSystem& files) {
  FileSystem::ReplaceRefusal refusal = FileSystem::ReplaceRefusal::None;
  const std::error_code error =
      files.replace_file(path, bytes, guarded_places(protected_folder, files), refusal);
  // The error is looked at first; the refusal counts only when the call itself reported none.
  if (error) {
    return {ReportWrite::Outcome::Failed, error};
  }
  switch (refusal) {
    case FileSystem::ReplaceRefusal::NotARegularFile:
      return {ReportWrite::Outcome::NotRegularFile, {}};
    case FileSystem::ReplaceRefusal::Guarded:
      return {ReportWrite::Outcome::InsideProtectedFolder, {}};
    case FileSystem::ReplaceRefusal::None:
      break;
  }
  return {ReportWrite::Outcome::Written, {}};
}

BoundedRead read_bounded_file(const std::filesystem::path& path, std::size_t limit,
                              FileSystem& files) {
  // Starts out as Failed, so the failure paths below only have to set the error.
  BoundedRead result;
  if (holds_nul(path)) {
    result.error = std::make_error_code(std::errc::invalid_argument);
    return result;
  }
  const std::error_code error = files.read_bounded(path, limit, result.text);
  // A wrong file type and an exceeded limit also arrive as error codes, so both must be tested
  // before the general error branch, which would report them as Failed.
  if (error == storage::StoredFileError::NotARegularFile) {
    result.outcome = BoundedRead::Outcome::NotRegularFile;
  } else if (error == storage::StoredFileError::TooLarge) {
    result.outcome = BoundedRead::Outcome::TooLarge;
  } else if (error) {
    result.error = error;
  } else {
    result.outcome = BoundedRead::Outcome::Read;
  }
  return result;
}

}  // namespace quenbar::commands::reports
