#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quenbar::audio::formats {

// Opens a user-chosen path for reading and answers the descriptor (the caller closes it).
// The path may have been swapped for a FIFO or a device since it was checked, so the open
// never waits on the file and the open descriptor itself must be a regular file: anything
// else throws ReadFault NotAFile with the path, other failures ReadFault Io.
int open_regular_file(const std::string& path);

// Reads from the descriptor's offset until `out` is full or the file ends and answers the byte
// count. Interrupted reads are retried; a failing one throws ReadFault Io.
std::size_t read_up_to(int fd, std::span<std::uint8_t> out);

}  // namespace quenbar::audio::formats
