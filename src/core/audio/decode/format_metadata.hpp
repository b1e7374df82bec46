#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/formats/file_reader.hpp"

namespace quenbar::audio::decode {

// The members of AudioFileInfo that depend on the format.
struct FormatMetadata {
  std::string codec;
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;
};

// Header readers of the inspection. Each takes the open file at its start and the file's
// size, touches only header bytes, and throws AudioInspectError with the inspection's
// own texts.
FormatMetadata parse_wav_metadata(formats::FileReader& file, std::uint64_t file_size);
FormatMetadata parse_aiff_metadata(formats::FileReader& file, std::uint64_t file_size);
FormatMetadata parse_flac_metadata(formats::FileReader& file, std::uint64_t file_size);
// Decodes the whole stream to count its frames; the samples are not kept.
FormatMetadata parse_mp3_metadata(const std::string& path);

}  // namespace quenbar::audio::decode
