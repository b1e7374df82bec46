#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/value.hpp"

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
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;

  bool operator==(const HistoryAudioFileInfo&) const = default;
};

void from_json(const json::Value& value, HistoryAudioFileInfo& out);
json::Value to_json(const HistoryAudioFileInfo& info);

}  // namespace quenbar::storage
