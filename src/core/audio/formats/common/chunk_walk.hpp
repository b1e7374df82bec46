#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/audio/formats/common/byte_order.hpp"
#include "core/audio/formats/common/file_reader.hpp"
#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::formats {

struct Chunk {
  std::array<std::uint8_t, 4> id;
  std::uint32_t size;
  std::uint64_t start;  // offset of the chunk body

  [[nodiscard]] bool is(std::string_view tag) const {
    return tag.size() == 4 &&
           std::equal(id.begin(), id.end(), tag.begin(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
  }
};

// The texts of the two structural failures, which the reader families word differently.
struct ChunkWalkTexts {
  const char* overflow;    // the chunk's end does not fit in 64 bits
  const char* beyond_end;  // the chunk's end lies past the end of the file
};

// Walks the chunks of a RIFF or IFF body from the reader's position while a whole chunk
// header fits before file_size. Each chunk whose body lies inside the file is handed to
// on_chunk (which may read from it); the walk then moves to the body's end, plus the pad
// byte when that end is odd. The walk is bounded by the file size, never by size fields.
template <class OnChunk>
void walk_chunks(FileReader& reader, std::uint64_t file_size, ByteOrder order,
                 const ChunkWalkTexts& texts, OnChunk&& on_chunk) {
  std::uint64_t position = reader.position();
  while (position <= file_size && file_size - position >= 8) {
    const auto header = reader.read_array<8>();
    Chunk chunk{{header[0], header[1], header[2], header[3]},
                load_u32(header.data() + 4, order),
                reader.position()};
    std::uint64_t end = 0;
    if (__builtin_add_overflow(chunk.start, static_cast<std::uint64_t>(chunk.size), &end)) {
      fail_corrupted(texts.overflow);
    }
    if (end > file_size) {
      fail_corrupted(texts.beyond_end);
    }
    on_chunk(chunk);
    position = end + (end % 2);
    reader.seek(position);
  }
}

}  // namespace quenbar::audio::formats
