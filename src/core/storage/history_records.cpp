// Reading and writing of the history records.
#include "core/json/free_form.hpp"
#include "core/json/record.hpp"
#include "core/storage/analysis_history_entry.hpp"

namespace quenbar::storage {

// The seven required members must be present, while the measured ones may be left out. Migrated
// entries carry a null bitDepth, so the optional members must go on accepting null. Members are
// stored straight into out, which may therefore be partly filled if reading throws.
void from_json(const json::Value& value, HistoryAudioFileInfo& out) {
  json::ObjectReader reader(value, "HistoryAudioFileInfo");
  reader.required("path", out.path)
      .required("fileName", out.file_name)
      .required("extension", out.extension)
      .required("format", out.format)
      .required("formatLabel", out.format_label)
      .required("codec", out.codec)
      .required("fileSizeBytes", out.file_size_bytes)
      .optional("durationSeconds", out.duration_seconds)
      .optional("sampleRate", out.sample_rate)
      .optional("channels", out.channels)
      .optional("bitDepth", out.bit_depth)
      .optional("sampleFrames", out.sample_frames)
      .no_array_form();
  reader.finish();
}

// Uses the same keys as the reader above. The optional members go through json::write, which gives
// an empty one its JSON form, while the plain strings and the size are set directly.
json::Value to_json(const HistoryAudioFileInfo& info) {
  json::Value out = json::Value::object();
  out.set("path", info.path)
      .set("fileName", info.file_name)
      .set("extension", info.extension)
      .set("format", info.format)
      .set("formatLabel", info.format_label)
      .set("codec", info.codec)
      .set("fileSizeBytes", info.file_size_bytes)
      .set("durationSeconds", json::write(info.duration_seconds))
      .set("sampleRate", json::write(info.sample_rate))
      .set("channels", json::write(info.channels))
      .set("bitDepth", json::write(info.bit_depth))
      .set("sampleFrames", json::write(info.sample_frames));
  return out;
}

void from_json(const json::Value& value, HistoryRuleResult& out) {
  json::ObjectReader reader(value, "HistoryRuleResult");
  // Every member is required except that actualValue has its own handler: it can be of any JSON
  // type, so no typed read fits. The handler passes the value through json::free_form and stores
  // it in out, which it captures by reference.
  reader.required("id", out.id)
      .required("metric", out.metric)
      .required("severity", out.severity)
      .required("messageKey", out.message_key)
      .required("scoreImpact", out.score_impact)
      .custom("actualValue",
              [&out](const json::Value& v) { out.actual_value = json::free_form(v); })
      .required("expected", out.expected)
      .required("rationale", out.rationale)
      .no_array_form();
  reader.finish();
}

json::Value to_json(const HistoryRuleResult& rule) {
  json::Value out = json::Value::object();
  // The actual value is already JSON and is set as it is, without json::write.
  out.set("id", rule.id)
      .set("metric", rule.metric)
      .set("severity", rule.severity)
      .set("messageKey", rule.message_key)
      .set("scoreImpact", rule.score_impact)
      .set("actualValue", rule.actual_value)
      .set("expected", rule.expected)
      .set("rationale", rule.rationale);
  return out;
}

void from_json(const json::Value& value, HistoryExportFinding& out) {
  json::ObjectReader reader(value, "HistoryExportFinding");
  // Only replacements may be absent, which leaves a finding without placeholders; the other four
  // members have no fallback.
  reader.required("id", out.id)
      .required("category", out.category)
      .required("severity", out.severity)
      .required("messageKey", out.message_key)
      .defaulted("replacements", out.replacements)
      .no_array_form();
  reader.finish();
}

json::Value to_json(const HistoryExportFinding& finding) {
  json::Value out = json::Value::object();
  // The replacements key is set even when the map is empty, so a finding that was read without it
  // gains the key when written again.
  out.set("id", finding.id)
      .set("category", finding.category)
      .set("severity", finding.severity)
      .set("messageKey", finding.message_key)
      .set("replacements", json::write(finding.replacements));
  return out;
}

void from_json(const json::Value& value, HistoryExportCheck& out) {
  json::ObjectReader reader(value, "HistoryExportCheck");
  // The counts are taken as stored and not compared with the findings: a warningCount of 2 beside
  // a single finding is accepted here. Code that needs them to agree has to check for itself.
  reader.required("status", out.status)
      .required("passedCount", out.passed_count)
      .required("warningCount", out.warning_count)
      .required("findings", out.findings)
      .no_array_form();
  reader.finish();
}

json::Value to_json(const HistoryExportCheck& check) {
  json::Value out = json::Value::object();
  // Findings keep their order in the vector, and each has the form given by its own to_json above.
  out.set("status", check.status)
      .set("passedCount", check.passed_count)
      .set("warningCount", check.warning_count)
      .set("findings", json::write(check.findings));
  return out;
}

void from_json(const json::Value& value, AnalysisHistoryEntry& out) {
  json::ObjectReader reader(value, "AnalysisHistoryEntry");
  // The members from id to analysis are required. Those after them may be absent: the rules become
  // an empty list, the optional members stay empty, and the versions get their legacy values. Only
  // absence triggers those values; a present but blank version text is kept as it is, and
  // migrate_history_entry has to replace it in the raw JSON beforehand.
  reader.required("id", out.id)
      .required("path", out.path)
      .required("fileName", out.file_name)
      .required("format", out.format)
      .required("targetId", out.target_id)
      .required("score", out.score)
      .required("status", out.status)
      .required("createdAtMs", out.created_at_ms)
      .required("analysis", out.analysis)
      .optional("fileInfo", out.file_info)
      .defaulted("triggeredRules", out.triggered_rules)
      .optional("primaryRecommendationKey", out.primary_recommendation_key)
      .optional("exportCheck", out.export_check)
      .defaulted("appVersion", out.app_version, legacy_app_version())
      .defaulted("scoringVersion", out.scoring_version, legacy_scoring_version())
      .no_array_form();
  reader.finish();
}

json::Value to_json(const AnalysisHistoryEntry& entry) {
  json::Value out = json::Value::object();
  // Both versions are written out plainly, so a legacy value filled in for an absent key becomes
  // part of the stored entry at the next write. A member added here needs a matching line in the
  // reader above, with a default if entries already stored lack it.
  out.set("id", entry.id)
      .set("path", entry.path)
      .set("fileName", entry.file_name)
      .set("format", entry.format)
      .set("targetId", entry.target_id)
      .set("score", entry.score)
      .set("status", entry.status)
      .set("createdAtMs", entry.created_at_ms)
      .set("analysis", to_json(entry.analysis))
      .set("fileInfo", json::write(entry.file_info))
      .set("triggeredRules", json::write(entry.triggered_rules))
      .set("primaryRecommendationKey", json::write(entry.primary_recommendation_key))
      .set("exportCheck", json::write(entry.export_check))
      .set("appVersion", entry.app_version)
      .set("scoringVersion", entry.scoring_version);
  return out;
}

// Reads an entry that has not been stored yet, so it asks for neither id nor createdAtMs, which a
// stored entry must have.
void from_json(const json::Value& value, NewAnalysisHistoryEntry& out) {
  json::ObjectReader reader(value, "NewAnalysisHistoryEntry");
  // Stricter than the stored form: fileInfo, triggeredRules, exportCheck and both versions are
  // required, and only primaryRecommendationKey may be left out. A new entry without appVersion is
  // therefore an error and is not labelled with the legacy value, as a stored one would be.
  reader.required("path", out.path)
      .required("fileName", out.file_name)
      .required("format", out.format)
      .required("targetId", out.target_id)
      .required("score", out.score)
      .required("status", out.status)
      .required("analysis", out.analysis)
      .required("fileInfo", out.file_info)
      .required("triggeredRules", out.triggered_rules)
      .optional("primaryRecommendationKey", out.primary_recommendation_key)
      .required("exportCheck", out.export_check)
      .required("appVersion", out.app_version)
      .required("scoringVersion", out.scoring_version)
      .no_array_form();
  reader.finish();
}

}  // namespace quenbar::storage
