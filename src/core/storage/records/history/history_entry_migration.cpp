/*
 * Fills the gaps of an older history entry from what the entry itself holds, so no audio file is
 * opened. Values already present stay as they are, and a second run changes nothing.
 */
#include "core/storage/records/history/history_entry_migration.hpp"

#include <string>

#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

namespace {

// Only a to z change, whatever the locale: "flac" becomes "FLAC", and the bytes of other
// characters pass through.
std::string ascii_upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

audio::decode::AudioFileInfo file_info_from_entry(const AnalysisHistoryEntry& entry) {
  audio::decode::AudioFileInfo info;
  info.path = entry.path;
  info.file_name = entry.file_name;
  info.extension = entry.format;
  info.format = entry.format;
  info.format_label = ascii_upper(entry.format);
  info.codec = info.format_label;
  // Zero because the entry holds no file size to copy.
  info.file_size_bytes = 0;
  info.duration_seconds = entry.analysis.duration_seconds;
  info.sample_rate = entry.analysis.sample_rate;
  info.channels = entry.analysis.channels;
  info.bit_depth = std::nullopt;
  info.sample_frames = entry.analysis.sample_frames;
  return info;
}

// Takes the legacy value as a function, so its string is built only for a blank text.
void replace_blank(std::string& text, std::string (*legacy)()) {
  if (is_blank(text)) {
    text = legacy();
  }
}

}  // namespace

void migrate_history_entry(AnalysisHistoryEntry& entry) {
  if (!entry.file_info) {
    entry.file_info = file_info_from_entry(entry);
  }
  replace_blank(entry.app_version, legacy_app_version);
  replace_blank(entry.scoring_version, legacy_scoring_version);
}

}  // namespace quenbar::storage
