#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/formats/audio_format.hpp"
#include "core/json/value.hpp"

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

// The camelCase record the page receives, every member present (null when absent).
json::Value to_json(const AudioFileInfo& info);

}  // namespace quenbar::audio::decode
