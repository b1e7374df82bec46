/*
 * Checks a WAV file's header and gathers its format and data chunks in one walk, with the walk's
 * error texts and the format check supplied by the caller.
 */
#include "core/audio/formats/wav_layout.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace quenbar::audio::formats {

WavLayout read_wav_layout(FileReader& reader, std::uint64_t file_size, const ChunkWalkTexts& texts,
                          void (*check_fmt)(const WavFmt&)) {
  if (file_size < 12) {
    fail_corrupted("WAV header is too short.");
  }
  const auto header = reader.read_array<12>();
  const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
  if (h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WAVE") {
    fail_corrupted("Expected RIFF/WAVE header.");
  }
  std::optional<WavFmt> fmt;
  std::vector<Chunk> data_chunks;
  walk_chunks(reader, file_size, ByteOrder::Little, texts, [&](const Chunk& chunk) {
    if (chunk.is("fmt ")) {
      const WavFmt read = read_wav_fmt(reader, chunk);
      // Runs before the assignment, so a format that the check throws on is never kept; of several
      // accepted "fmt " chunks the last one wins.
      check_fmt(read);
      fmt = read;
    } else if (chunk.is("data")) {
      data_chunks.push_back(chunk);
    }
  });
  if (!fmt) {
    fail_corrupted("WAV fmt chunk was not found.");
  }
  if (data_chunks.empty()) {
    fail_corrupted("WAV data chunk was not found.");
  }
  return {*fmt, std::move(data_chunks)};
}

}  // namespace quenbar::audio::formats
