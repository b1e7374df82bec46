#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

// Header-only and free of the readers, so the storage keeps its copies without linking them.
namespace quenbar::audio::decode {

// What an audio file is, read from its headers (MP3: from its frames): the inspection's
// answer, and the copy history entries and references store. `format` and `format_label` are
// free text, since an imported entry may carry any; the inspection fills them from the
// format ("wav", "WAV" and so on).
struct AudioFileInfo {
  std::string path;       // trimmed
  std::string file_name;  // last component; empty when none or not UTF-8
  std::string extension;  // ASCII lower-cased; empty when none or not UTF-8
  std::string format;
  std::string format_label;
  std::string codec;
  std::uint64_t file_size_bytes = 0;
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;

  bool operator==(const AudioFileInfo&) const = default;
};

// Every member is written (null when absent). Read errors name the record as stored copies
// have always named it.
inline auto json_record(json::Tag<AudioFileInfo>) {
  using I = AudioFileInfo;
  return json::record(
             "HistoryAudioFileInfo", json::required("path", &I::path),
             json::required("fileName", &I::file_name), json::required("extension", &I::extension),
             json::required("format", &I::format), json::required("formatLabel", &I::format_label),
             json::required("codec", &I::codec),
             json::required("fileSizeBytes", &I::file_size_bytes),
             json::optional("durationSeconds", &I::duration_seconds),
             json::optional("sampleRate", &I::sample_rate),
             json::optional("channels", &I::channels), json::optional("bitDepth", &I::bit_depth),
             json::optional("sampleFrames", &I::sample_frames))
      .no_array_form();
}

using json::to_json;

}  // namespace quenbar::audio::decode
