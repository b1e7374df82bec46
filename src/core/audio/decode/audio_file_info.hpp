#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/formats/audio_format.hpp"
#include "core/json/record.hpp"

namespace quenbar::audio::decode {

// What an audio file is, read from its headers (MP3: from a full decode).
struct AudioFileInfo {
  std::string path;       // trimmed
  std::string file_name;  // last component; empty when none or not UTF-8
  std::string extension;  // ASCII lower-cased; empty when none or not UTF-8
  formats::AudioFormat format = formats::AudioFormat::Wav;
  std::string codec;
  std::uint64_t file_size_bytes = 0;
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;
};

// The record the page receives, every member present (null when absent). Answered only; the
// format is written as its name and its label.
inline auto json_record(json::Tag<AudioFileInfo>) {
  using I = AudioFileInfo;
  return json::record(
      "AudioFileInfo", json::required("path", &I::path), json::required("fileName", &I::file_name),
      json::required("extension", &I::extension),
      json::computed<I>(
          "format", [](const I& info) { return json::Value(formats::format_name(info.format)); }),
      json::computed<I>(
          "formatLabel",
          [](const I& info) { return json::Value(formats::format_label(info.format)); }),
      json::required("codec", &I::codec), json::required("fileSizeBytes", &I::file_size_bytes),
      json::optional("durationSeconds", &I::duration_seconds),
      json::optional("sampleRate", &I::sample_rate), json::optional("channels", &I::channels),
      json::optional("bitDepth", &I::bit_depth), json::optional("sampleFrames", &I::sample_frames));
}

using json::to_json;

}  // namespace quenbar::audio::decode
