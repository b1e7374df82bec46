/*
 * Checks a new file name for an audio file and renames the file within its own folder.
 * build_export_name_destination makes all the checks and answers the destination path with two
 * flags, one for an unchanged name and one for a name already taken. The check command returns
 * those flags as they are, while rename_export_file turns each into an error before it calls the
 * rename function. A rename always repeats the checks, so it does not depend on an earlier check
 * command.
 */
#include "core/commands/tools/export_name.hpp"

#include <limits.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/commands/registry.hpp"
#include "core/commands/tools/exclusive_rename.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::tools {
namespace {

// Counted in Unicode scalar values, not bytes; the byte limit of the file system is tested
// separately.
constexpr std::uint64_t kMaxFileNameLength = 200;

// The extensions the open dialog offers: the only files this tool renames.
constexpr std::array<std::string_view, 7> kAudioExtensions = {"wav",  "wave", "aif", "aiff",
                                                              "aifc", "flac", "mp3"};

[[noreturn]] void fail(dispatch::ErrorKind kind, const std::string& text) {
  throw dispatch::CommandError(kind, text);
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

bool has_unsupported_character(std::string_view name) {
  // A shorter trimmed size means white space at one of the ends: " a.wav" has 6 bytes and 5 after
  // trimming. A closing dot is refused as well, as in "a.wav.".
  if (storage::trim_unicode_white_space(name).size() != name.size() || name.ends_with('.')) {
    return true;
  }
  for (char32_t c : storage::decode_scalar_values(name)) {
    // Refuses control characters (below 0x20 and 0x7F to 0x9F) and the listed punctuation, so
    // "mix:1.wav" fails on its colon. The slash is in the list, which keeps the new name inside
    // the source's folder.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
        std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos) {
      return true;
    }
  }
  return false;
}

// The text after the last '.', unless that '.' starts the name or there is none.
std::optional<std::string_view> extension_of(std::string_view file_name) {
  // "a.b.flac" gives "flac" and ".wav" gives none, while "a." gives an empty text, which is not
  // the same as none.
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  return file_name.substr(dot + 1);
}

// The entry itself, a final symbolic link not followed. A path with a NUL in it names no entry
// (the system would read only the part before it).
bool examine(const std::string& path, storage::FileSystem::Status& info,
             storage::FileSystem& files) {
  return path.find('\0') == std::string::npos && !files.symlink_status(path, info);
}

// The longest name in bytes the source's folder takes: its file system's own limit when it
// tells it, else the usual one.
std::size_t name_byte_limit(const std::filesystem::path& folder, storage::FileSystem& files) {
  std::size_t limit = NAME_MAX;
  // When the lookup fails, NAME_MAX is returned afresh, so whatever the call left in limit is not
  // used.
  if (folder.native().find('\0') != std::string::npos || files.name_length_limit(folder, limit)) {
    return NAME_MAX;
  }
  return limit;
}

std::string os_error_text(std::error_code error) {
  return std::string(std::strerror(error.value())) + " (os error " + std::to_string(error.value()) +
         ")";
}

}  // namespace

// Changes nothing on disk. Bad input throws, with the first failing check deciding the error, but
// an unchanged or taken name is only reported in the result.
ExportNameDestination build_export_name_destination(const std::string& source_path,
                                                    const std::string& file_name,
                                                    storage::FileSystem& files) {
  if (storage::trim_unicode_white_space(source_path).empty()) {
    fail(dispatch::ErrorKind::PathEmpty, "Source path is empty.");
  }
  if (file_name.empty()) {
    fail(dispatch::ErrorKind::InvalidFileName, "Export file name is empty.");
  }
  // Comes before the character check, so an overlong name is refused without being searched for
  // bad characters.
  if (storage::count_scalar_values(file_name) > kMaxFileNameLength) {
    fail(dispatch::ErrorKind::InvalidFileName, "Export file name is too long.");
  }
  if (has_unsupported_character(file_name)) {
    fail(dispatch::ErrorKind::InvalidFileName, "Export file name contains unsupported characters.");
  }
  if (file_name.find('/') != std::string::npos || file_name == "." || file_name == "..") {
    fail(dispatch::ErrorKind::InvalidFileName, "Export file name must not contain a path.");
  }
  // The path comes from the page: only an absolute one is taken, never resolved against
  // wherever the application happens to run.
  if (!source_path.starts_with('/')) {
    fail(dispatch::ErrorKind::PathNotAbsolute, "Source path must be absolute.");
  }
  storage::FileSystem::Status info;
  if (!examine(source_path, info, files)) {
    fail(dispatch::ErrorKind::FileUnavailable, "Source file is unavailable or was moved.");
  }
  // examine() does not follow a final link, so a symbolic link to an audio file is refused here
  // too; a rename would move the link and not the file.
  if (!info.regular_file) {
    fail(dispatch::ErrorKind::PathNotAFile, "Source path is not a regular file.");
  }
  const std::filesystem::path source(source_path);
  const std::string source_name = source.filename().string();
  const auto source_extension = extension_of(source_name);
  if (!source_extension) {
    fail(dispatch::ErrorKind::InvalidFileName, "Source file extension is unavailable.");
  }
  // The source is held to the list, and the new name must then match the source's extension, so
  // the new name needs no list check of its own.
  if (std::none_of(kAudioExtensions.begin(), kAudioExtensions.end(), [&](std::string_view ext) {
        return equal_ignoring_ascii_case(ext, *source_extension);
      })) {
    fail(dispatch::ErrorKind::InvalidInput, "Source file must be a WAV, AIFF, FLAC or MP3 file.");
  }
  const auto new_extension = extension_of(file_name);
  if (!new_extension) {
    fail(dispatch::ErrorKind::InvalidFileName, "New file extension is unavailable.");
  }
  // Letter case may differ, so "a.WAV" may become "b.wav". Two spellings of one format do not
  // match: "a.wave" cannot become "b.wav".
  if (!equal_ignoring_ascii_case(*source_extension, *new_extension)) {
    fail(dispatch::ErrorKind::InvalidFileName,
         "New file extension must match the source file extension.");
  }
  if (!source.has_parent_path()) {
    fail(dispatch::ErrorKind::InvalidInput, "Could not resolve source file directory.");
  }
  // The length above counts characters; the file system counts the bytes of the name, which a
  // name in Cyrillic or with emoji exceeds long before.
  if (file_name.size() > name_byte_limit(source.parent_path(), files)) {
    fail(dispatch::ErrorKind::FileNameTooLong, "Export file name is too long for the file system.");
  }

  ExportNameDestination destination;
  destination.source_path = source_path;
  destination.destination_path = (source.parent_path() / file_name).string();
  // A change of letter case alone counts as the same name: "Mix.wav" to "mix.wav" sets this flag,
  // and a rename then refuses it.
  destination.same_path = equal_ignoring_ascii_case(source_name, file_name);
  if (!destination.same_path) {
    storage::FileSystem::Status existing;
    // Links are not followed here either, so even a link that leads nowhere counts as a taken
    // name.
    destination.conflict = examine(destination.destination_path, existing, files);
  }
  return destination;
}

// The rename step is a parameter, so a caller can supply another one; it must answer an empty
// error code on success.
std::string rename_export_file(const std::string& source_path, const std::string& file_name,
                               const RenameFunction& rename, storage::FileSystem& files) {
  const ExportNameDestination destination =
      build_export_name_destination(source_path, file_name, files);
  if (destination.same_path) {
    fail(dispatch::ErrorKind::SameFileName, "New file name matches current file name.");
  }
  // Gives the common case a clear error, but a file can still appear after this look, so the
  // rename function itself must refuse to replace one.
  if (destination.conflict) {
    fail(dispatch::ErrorKind::FileConflict, "Destination file already exists.");
  }
  if (destination.source_path.find('\0') != std::string::npos) {
    fail(dispatch::ErrorKind::RenameFailed,
         "Could not rename export file: Source path contains NUL");
  }
  if (destination.destination_path.find('\0') != std::string::npos) {
    fail(dispatch::ErrorKind::RenameFailed,
         "Could not rename export file: Destination path contains NUL");
  }
  // If the name was taken in the meantime, rename_no_replace answers EEXIST, and the user sees
  // RenameFailed with "File exists (os error 17)" instead of FileConflict.
  if (const std::error_code error = rename(destination.source_path, destination.destination_path)) {
    fail(dispatch::ErrorKind::RenameFailed,
         "Could not rename export file: " + os_error_text(error));
  }
  return destination.destination_path;
}

std::string rename_export_file(const std::string& source_path, const std::string& file_name,
                               storage::FileSystem& files) {
  // The form the command uses, with the rename that never replaces a file.
  return rename_export_file(source_path, file_name, rename_no_replace, files);
}

}  // namespace quenbar::commands::tools

namespace quenbar::commands {

void register_tools_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("check_export_name_destination", Mode::Sync, [](const Args& args, AppHandle& app) {
    // Lets the page learn of a conflict or an unchanged name before it asks for the rename.
    return json::write(
        tools::build_export_name_destination(args.required<std::string>("sourcePath"),
                                             args.required<std::string>("fileName"), app.files()));
  });
  table.add("rename_export_file", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::Value(tools::rename_export_file(args.required<std::string>("sourcePath"),
                                                 args.required<std::string>("fileName"),
                                                 app.files()));
  });
}

}  // namespace quenbar::commands
