/*
 * Decides whether a path and a text make an acceptable JSON analysis report, for saving as well as
 * for reading back. The checks run from cheap to costly: the path, then blank and size tests, and
 * only then the parse and the members of the envelope. The first failure throws, so each later
 * step can rely on the earlier ones.
 */
#include "core/commands/reports/json_report_envelope.hpp"

#include "core/commands/reports/report_path.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/json/reader.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::reports {

namespace {

constexpr std::string_view kReportType = "quenbar.analysis-report";
// Accepted on equal terms with the name above, so removing it would make reports that carry it
// unreadable.
constexpr std::string_view kLegacyReportType = "corvelanthis.analysis-report";

[[noreturn]] void refuse(dispatch::ErrorKind kind, const char* text) {
  throw dispatch::CommandError(kind, text);
}

}  // namespace

// Separate from the full check so that a reader can refuse a path before it has any content. It
// does not trim; the caller must.
void validate_json_extension(std::string_view trimmed_path) {
  if (trimmed_path.empty()) {
    refuse(dispatch::ErrorKind::PathEmpty, "JSON report path is empty.");
  }
  if (!has_extension(trimmed_path, "json")) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report path must use the .json extension.");
  }
}

std::string validate_json_report(std::string_view path, std::string_view content) {
  const std::string_view trimmed = storage::trim_unicode_white_space(path);
  validate_json_extension(trimmed);
  // A relative path would be resolved against wherever the application happens to run.
  if (!trimmed.starts_with('/')) {
    refuse(dispatch::ErrorKind::PathNotAbsolute, "JSON report path must be absolute.");
  }
  if (storage::is_blank(content)) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report content is empty.");
  }
  // Tested before the parse, so the parser never gets more than 2 MiB.
  if (content.size() > kJsonReportByteLimit) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report content is too large.");
  }
  json::Value report;
  try {
    report = json::parse(content, json::DuplicateKeys::LastWins);
  } catch (const json::Error&) {
    // Every parser error ends in this one text; the parser's own details are dropped.
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report content is invalid.");
  }
  if (!report.is_object()) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report root must be an object.");
  }
  const json::Value* type = report.find("reportType");
  // The null test has to come first, since find() answers null for a missing member, and
  // as_string() is reached only for a string.
  if (type == nullptr || !type->is_string() ||
      (type->as_string() != kReportType && type->as_string() != kLegacyReportType)) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report type is invalid.");
  }
  const json::Value* version = report.find("reportSchemaVersion");
  // The sign is tested before as_uint64() is called, so a negative number never reaches that
  // conversion. A missing version, "1" as a string, -1 and 2 are all refused.
  if (version == nullptr || !version->is_integer() || version->is_negative_integer() ||
      version->as_uint64() != 1) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report schema version is unsupported.");
  }
  const json::Value* entry = report.find("entry");
  if (entry == nullptr || !entry->is_object()) {
    refuse(dispatch::ErrorKind::InvalidInput, "JSON report entry is missing.");
  }
  return std::string(trimmed);
}

}  // namespace quenbar::commands::reports
