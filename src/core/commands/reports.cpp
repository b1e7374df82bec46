/*
 * Saves HTML, PDF and JSON reports to a path the caller gives, and reads a JSON report back. Each
 * save checks path and content first, then hands the bytes to write_or_refuse, which calls
 * write_report_file and turns its outcome into a normal return or a CommandError. The read looks
 * at the file's status, reads it under a size limit and then runs the same envelope check that a
 * JSON save runs. No state is kept between calls: the file system and, for saves, the protected
 * folder come in as arguments, which the command lambdas at the end take from the AppHandle.
 */
#include "core/commands/reports.hpp"

#include <cerrno>
#include <exception>
#include <string_view>

#include "core/audio/formats/common/text.hpp"
#include "core/commands/app_storage.hpp"
#include "core/commands/registry.hpp"
#include "core/commands/reports/json_report_envelope.hpp"
#include "core/commands/reports/report_file.hpp"
#include "core/commands/reports/report_path.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::reports {

namespace {

// Being noreturn matters to the callers: the switch cases below that end in refuse() need no break
// and cannot fall into the next case.
[[noreturn]] void refuse(dispatch::ErrorKind kind, std::string text) {
  throw dispatch::CommandError(kind, std::move(text));
}

// The texts of one report kind for the checks every save shares.
struct SaveTexts {
  const char* not_absolute;
  const char* inside_app_data;
  const char* not_regular_file;
  const char* failed;  // followed by the system's text
};

// The members are set by position, so a new text in SaveTexts has to be added at the same place in
// all three tables.
constexpr SaveTexts kHtmlTexts = {"Report path must be absolute.",
                                  "Report path is inside the application data folder.",
                                  "Report path is not a regular file.", "Could not save report: "};
constexpr SaveTexts kPdfTexts = {
    "PDF report path must be absolute.", "PDF report path is inside the application data folder.",
    "PDF report path is not a regular file.", "Could not save PDF report: "};
constexpr SaveTexts kJsonTexts = {
    "JSON report path must be absolute.", "JSON report path is inside the application data folder.",
    "JSON report path is not a regular file.", "Could not save JSON report: "};

// A relative path would be resolved against wherever the application happens to run.
void require_absolute(const std::string& path, const char* text) {
  // Runs on the trimmed path, so " /tmp/a.html" counts as absolute although its first character is
  // a space.
  if (!path.starts_with('/')) {
    refuse(dispatch::ErrorKind::PathNotAbsolute, text);
  }
}

void write_or_refuse(const std::string& path, std::string_view bytes,
                     const ProtectedFolder& app_data, const SaveTexts& texts,
                     storage::FileSystem& files) {
  // The lexical look (links followed as far as they exist) refuses the plain cases up front;
  // the write itself refuses what was swapped in meanwhile.
  if (app_data && is_inside_folder(path, *app_data)) {
    // Uses the same kind and text as the InsideProtectedFolder case below, so the caller sees one
    // error whichever of the two checks finds the folder.
    refuse(dispatch::ErrorKind::ReportInAppData, texts.inside_app_data);
  }
  // The folder is passed on even though it was just checked, because the path can change between
  // that look and the write.
  const ReportWrite written = write_report_file(path, bytes, app_data, files);
  switch (written.outcome) {
    case ReportWrite::Outcome::Written:
      return;
    case ReportWrite::Outcome::InsideProtectedFolder:
      refuse(dispatch::ErrorKind::ReportInAppData, texts.inside_app_data);
    case ReportWrite::Outcome::NotRegularFile:
      refuse(dispatch::ErrorKind::PathNotAFile, texts.not_regular_file);
    case ReportWrite::Outcome::Failed:
      // Leaves the switch for the refusal after it, the only one that needs the system's error as
      // well as a fixed text.
      break;
  }
  refuse(dispatch::ErrorKind::ReportWriteFailed,
         std::string(texts.failed) + os_error_text(written.error));
}

std::string trimmed(const std::string& path) {
  return std::string(storage::trim_unicode_white_space(path));
}

}  // namespace

// The checks run in a fixed order and the first failure decides the error: a relative "a.txt" is
// refused for its extension, not for being relative.
std::string save_analysis_report(const std::string& path, const std::string& content,
                                 const ProtectedFolder& app_data, storage::FileSystem& files) {
  // Everything after this uses the trimmed copy, which is also what is written to and returned, so
  // the caller learns the real path.
  const std::string target = trimmed(path);
  if (target.empty()) {
    refuse(dispatch::ErrorKind::PathEmpty, "Report path is empty.");
  }
  if (!has_extension(target, "html")) {
    refuse(dispatch::ErrorKind::InvalidInput, "Report path must use the .html extension.");
  }
  require_absolute(target, kHtmlTexts.not_absolute);
  if (storage::is_blank(content)) {
    refuse(dispatch::ErrorKind::InvalidInput, "Report content is empty.");
  }
  // The limit is inclusive and counts bytes, not characters: 2097152 bytes pass and 2097153 are
  // refused.
  if (content.size() > kHtmlReportByteLimit) {
    refuse(dispatch::ErrorKind::InvalidInput, "Report content is too large.");
  }
  write_or_refuse(target, content, app_data, kHtmlTexts, files);
  return target;
}

std::string save_pdf_report(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            const ProtectedFolder& app_data, storage::FileSystem& files) {
  const std::string target = trimmed(path);
  if (target.empty()) {
    refuse(dispatch::ErrorKind::PathEmpty, "PDF report path is empty.");
  }
  if (!has_extension(target, "pdf")) {
    refuse(dispatch::ErrorKind::InvalidInput, "PDF report path must use the .pdf extension.");
  }
  require_absolute(target, kPdfTexts.not_absolute);
  constexpr std::string_view kMagic = "%PDF-";
  // A view over the caller's bytes without a copy; it is valid only while the vector lives
  // unchanged, which covers the write below.
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Only the start and a minimum length are looked at, not the PDF's structure. "%PDF-1.7" has
  // exactly 8 bytes and passes, while "%PDF-1." has the right start but only 7 bytes and is
  // refused.
  if (bytes.size() < 8 || !view.starts_with(kMagic)) {
    refuse(dispatch::ErrorKind::InvalidInput, "PDF report content is invalid.");
  }
  if (bytes.size() > kPdfReportByteLimit) {
    refuse(dispatch::ErrorKind::InvalidInput, "PDF report content is too large.");
  }
  write_or_refuse(target, view, app_data, kPdfTexts, files);
  return target;
}

std::string save_analysis_json_report(const std::string& path, const std::string& content,
                                      const ProtectedFolder& app_data, storage::FileSystem& files) {
  // Does the path checks as well as the content checks and answers the trimmed path, so trimmed()
  // and require_absolute() are not called here. The parsed value is dropped: the file gets the
  // content exactly as it came in.
  const std::string target = validate_json_report(path, content);
  write_or_refuse(target, content, app_data, kJsonTexts, files);
  return target;
}

// The text is returned only after validate_json_report accepts it, so a caller never receives a
// report that a JSON save would have refused.
std::string read_analysis_json_report(const std::string& path, storage::FileSystem& files) {
  const std::string target = trimmed(path);
  // The path rules are checked here on their own because validate_json_report also needs the
  // content, and no file may be opened before the path is accepted.
  validate_json_extension(target);
  require_absolute(target, kJsonTexts.not_absolute);

  // The system would end the path at the NUL and look at a different, shorter name, so this has to
  // come before the status call.
  if (target.find('\0') != std::string::npos) {
    refuse(dispatch::ErrorKind::ReportReadFailed,
           "Could not inspect JSON report: " +
               os_error_text(std::make_error_code(std::errc::invalid_argument)));
  }
  storage::FileSystem::Status status;
  if (const std::error_code error = files.status(target, status)) {
    refuse(dispatch::ErrorKind::ReportReadFailed,
           "Could not inspect JSON report: " + os_error_text(error));
  }
  if (!status.regular_file) {
    refuse(dispatch::ErrorKind::PathNotAFile, "JSON report path is not a regular file.");
  }
  // Refuses a large file without reading it. The size can still change before the read, so
  // read_bounded_file applies the same limit again.
  if (status.identity.size > kJsonReportByteLimit) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report content is too large.");
  }

  BoundedRead read = read_bounded_file(target, kJsonReportByteLimit, files);
  // Repeats the kinds and texts of the status checks above, so a file swapped or grown in between
  // gives the same error as one that was wrong from the start.
  switch (read.outcome) {
    case BoundedRead::Outcome::NotRegularFile:
      refuse(dispatch::ErrorKind::PathNotAFile, "JSON report path is not a regular file.");
    case BoundedRead::Outcome::TooLarge:
      refuse(dispatch::ErrorKind::InvalidInput, "JSON report content is too large.");
    case BoundedRead::Outcome::Failed:
      refuse(dispatch::ErrorKind::ReportReadFailed,
             "Could not read JSON report: " + os_error_text(read.error));
    case BoundedRead::Outcome::Read:
      break;
  }
  // Has to come before the envelope check: bad bytes are reported as a failed read with the
  // system's text for EILSEQ, not as invalid JSON.
  if (!audio::formats::is_valid_utf8(read.text)) {
    refuse(dispatch::ErrorKind::ReportReadFailed,
           "Could not read JSON report: " + os_error_text({EILSEQ, std::system_category()}));
  }
  validate_json_report(target, read.text);
  // The text is a member of a local object, which a plain return would copy; the move hands over
  // up to 2 MiB without that.
  return std::move(read.text);
}

}  // namespace quenbar::commands::reports

namespace quenbar::commands {

namespace {

// When the data folder cannot be located there is no store to protect.
reports::ProtectedFolder app_data_folder(const dispatch::AppHandle& app) {
  // Asked anew for each save command, so no folder is remembered between calls. Any std::exception
  // from data_root() becomes nullopt, which write_or_refuse and guarded_places both accept as "no
  // folder".
  try {
    return app.data_root() / kAppIdentifier;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void register_report_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("save_analysis_report", Mode::Sync, [](const Args& args, AppHandle& app) {
    const auto path = args.path("path");
    const auto content = args.required<std::string>("content");
    return json::Value(
        reports::save_analysis_report(path, content, app_data_folder(app), app.files()));
  });
  // A 16 MiB report arrives as 16 million numbers: they are read straight into bytes.
  table
      .add("save_pdf_report", Mode::Sync,
           [](const Args& args, AppHandle& app) {
             const auto path = args.path("path");
             // The name has to stay the same as the byte_lists entry below; change both together.
             const auto bytes = args.bytes("bytes");
             return json::Value(
                 reports::save_pdf_report(path, bytes, app_data_folder(app), app.files()));
           })
      .byte_lists = {"bytes"};
  table.add("save_analysis_json_report", Mode::Sync, [](const Args& args, AppHandle& app) {
    const auto path = args.path("path");
    const auto content = args.required<std::string>("content");
    return json::Value(
        reports::save_analysis_json_report(path, content, app_data_folder(app), app.files()));
  });
  table.add("read_analysis_json_report", Mode::Sync, [](const Args& args, AppHandle& app) {
    // Takes no protected folder, since that only limits where reports may be written.
    return json::Value(reports::read_analysis_json_report(args.path("path"), app.files()));
  });
}

}  // namespace quenbar::commands
