/*
 * Defines the audio metadata kept with a history entry and the record description that maps its
 * members to JSON keys. The first seven members are required when read and the last five, the
 * measured values, may be empty.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace quenbar::storage {

// The stored copy of an audio file's metadata: the twelve members of the file inspection's
// answer, with `format` kept as free text.
struct HistoryAudioFileInfo {
  std::string path;
  std::string file_name;
  std::string extension;
  std::string format;
  std::string format_label;
  std::string codec;
  std::uint64_t file_size_bytes = 0;
  // Empty means the value is not known, which differs from a stored 0.
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;

  // Compares member by member, so a NaN duration makes an object unequal even to itself.
  bool operator==(const HistoryAudioFileInfo&) const = default;
};

// Keys, order and required or optional kind repeat from_json and to_json in history_records.cpp;
// change them together.
inline auto json_record(json::Tag<HistoryAudioFileInfo>) {
  using I = HistoryAudioFileInfo;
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

}  // namespace quenbar::storage
