#pragma once

#include <cstdint>

#include "core/audio/formats/aiff_chunks.hpp"
#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/file_reader.hpp"

namespace quenbar::audio::formats {

// Checks the FORM/AIFF or FORM/AIFC header at the reader's position and tells whether the
// file is AIFC. Fails with Corrupted "AIFF header is too short." or "Expected FORM/AIFF or
// FORM/AIFC header.".
bool read_aiff_form_header(FileReader& reader, std::uint64_t file_size);

// What the AIFF decoding readers need from the file's chunk layout.
struct AiffLayout {
  AiffComm comm;    // the last "COMM" chunk
  AiffSound sound;  // the last "SSND" chunk
};

// Checks the header and walks the chunks. Each COMM chunk is handed to check_comm as soon as
// it is read, so a bad one fails before the rest of the file is looked at. Fails with the
// header texts, the family's walk texts, "AIFF COMM chunk was not found." or "AIFF SSND
// chunk was not found.".
AiffLayout read_aiff_layout(FileReader& reader, std::uint64_t file_size,
                            const ChunkWalkTexts& texts, void (*check_comm)(const AiffComm&));

}  // namespace quenbar::audio::formats
