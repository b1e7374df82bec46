/*
 * Checks the FORM header, then walks the chunks and collects the sound format and the place of the
 * sound data. The header goes first because its form type decides how each COMM chunk is parsed.
 */
#include "core/audio/formats/aiff_layout.hpp"

#include <optional>
#include <string_view>

namespace quenbar::audio::formats {

bool read_aiff_form_header(FileReader& reader, std::uint64_t file_size) {
  if (file_size < 12) {
    fail_corrupted("AIFF header is too short.");
  }
  const auto header = reader.read_array<12>();
  const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
  const std::string_view form = h.substr(8, 4);
  // The size field in bytes 4 to 7 is not compared with anything.
  if (h.substr(0, 4) != "FORM" || (form != "AIFF" && form != "AIFC")) {
    fail_corrupted("Expected FORM/AIFF or FORM/AIFC header.");
  }
  return form == "AIFC";
}

AiffLayout read_aiff_layout(FileReader& reader, std::uint64_t file_size,
                            const ChunkWalkTexts& texts, void (*check_comm)(const AiffComm&)) {
  const bool is_aifc = read_aiff_form_header(reader, file_size);
  // Both stay empty until their chunk is seen, so the two may come in either order, and a later
  // chunk of the same kind replaces the earlier one.
  std::optional<AiffComm> comm;
  std::optional<AiffSound> sound;
  walk_chunks(reader, file_size, ByteOrder::Big, texts, [&](const Chunk& chunk) {
    if (chunk.is("SSND")) {
      sound = read_aiff_ssnd(reader, chunk);
    } else if (chunk.is("COMM")) {
      const AiffComm read = read_aiff_comm(reader, chunk, is_aifc);
      // Runs before the assignment, so a COMM chunk whose check throws is not stored.
      check_comm(read);
      comm = read;
    }
  });
  if (!comm) {
    fail_corrupted("AIFF COMM chunk was not found.");
  }
  if (!sound) {
    fail_corrupted("AIFF SSND chunk was not found.");
  }
  return {*comm, *sound};
}

}  // namespace quenbar::audio::formats
