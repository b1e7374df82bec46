/*
 * Upgrades an older history entry while it is still raw JSON, before it is read into a typed
 * record. The file info is put together from the entry's own members and its analysis, and values
 * that cannot be found become null instead of raising an error. Version texts are only touched
 * when they are present and blank.
 */
#include "core/storage/history_entry_migration.hpp"

#include <string>

#include "core/storage/json_members.hpp"
#include "core/storage/text_normalization.hpp"

namespace quenbar::storage {

namespace {

json::Value member_or_null(const json::Value& object, std::string_view key) {
  const json::Value* value = members::find(object, key);
  return value != nullptr ? *value : json::Value();
}

// Only a to z change; other bytes, including those of multi-byte UTF-8 characters, pass through
// whatever the locale.
std::string ascii_upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

json::Value file_info_from_entry(const json::Value& entry) {
  static const json::Value kNoAnalysis;
  const json::Value* analysis = members::find(entry, "analysis");
  // Without an analysis a shared empty value stands in, so the measured members below come out as
  // null. It is static because a reference to it is kept.
  const json::Value& measured = analysis != nullptr ? *analysis : kNoAnalysis;
  const json::Value format = member_or_null(entry, "format");
  // A format "flac" gives extension and format "flac", label and codec "FLAC". A format that is
  // not a string is copied unchanged.
  const json::Value label =
      format.is_string() ? json::Value(ascii_upper(format.as_string())) : format;

  json::Value info = json::Value::object();
  info.set("path", member_or_null(entry, "path"))
      .set("fileName", member_or_null(entry, "fileName"))
      .set("extension", format)
      .set("format", format)
      .set("formatLabel", label)
      .set("codec", label)
      .set("fileSizeBytes", 0)
      .set("durationSeconds", member_or_null(measured, "durationSeconds"))
      .set("sampleRate", member_or_null(measured, "sampleRate"))
      .set("channels", member_or_null(measured, "channels"))
      .set("bitDepth", json::Value())
      .set("sampleFrames", member_or_null(measured, "sampleFrames"));
  return info;
}

// A present version text that is blank gets the legacy value; an absent one already reads so.
void replace_blank(json::Value& entry, std::string_view key, const char* legacy) {
  json::Value* value = members::find(entry, key);
  if (value != nullptr && value->is_string() && is_blank(value->as_string())) {
    *value = json::Value(legacy);
  }
}

}  // namespace

void migrate_history_entry(json::Value& entry) {
  if (!entry.is_object()) {
    return;
  }
  if (!members::is_set(entry, "fileInfo")) {
    members::put(entry, "fileInfo", file_info_from_entry(entry));
  }
  replace_blank(entry, "appVersion", "unknown");
  replace_blank(entry, "scoringVersion", "legacy-1");
}

}  // namespace quenbar::storage
