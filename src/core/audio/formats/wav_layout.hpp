#pragma once

#include <cstdint>
#include <vector>

#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/wav_fmt_chunk.hpp"

namespace quenbar::audio::formats {

// What a WAV reader needs from the file's chunk layout.
struct WavLayout {
  WavFmt fmt;                      // the last "fmt " chunk
  std::vector<Chunk> data_chunks;  // every "data" chunk, in file order; never empty
};

// Checks the RIFF/WAVE header at the reader's position and walks the chunks. Each "fmt "
// chunk is handed to check_fmt as soon as it is read, so a bad one fails before the rest of
// the file is looked at. Fails with Corrupted "WAV header is too short.", "Expected
// RIFF/WAVE header.", the family's walk texts, "WAV fmt chunk was not found." or "WAV data
// chunk was not found.".
WavLayout read_wav_layout(FileReader& reader, std::uint64_t file_size, const ChunkWalkTexts& texts,
                          void (*check_fmt)(const WavFmt&));

}  // namespace quenbar::audio::formats
