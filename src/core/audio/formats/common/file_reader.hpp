#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quenbar::audio::formats {

// A read-only file with its own buffer, so readers can take a few bytes at a time without
// a system call each. Failures throw ReadFault: Io with the system's text, NotAFile when the
// path does not name a regular file when it is opened, and Corrupted "Unexpected end of
// file." when an exact read runs past the end.
class FileReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  [[nodiscard]] std::uint64_t position() const noexcept { return buffer_start_ + buffer_pos_; }

  // Moves to an absolute offset; positions past the end are allowed (reads then end).
  void seek(std::uint64_t offset);

  // Fills the whole span or throws.
  void read_exact(std::span<std::uint8_t> out);

  // Reads up to out.size() bytes; fewer only at the end of the file.
  std::size_t read_some(std::span<std::uint8_t> out);

  template <std::size_t N>
  std::array<std::uint8_t, N> read_array() {
    std::array<std::uint8_t, N> bytes{};
    read_exact(bytes);
    return bytes;
  }

 private:
  bool refill();

  // The descriptor's offset always sits at the end of the buffered bytes.
  int fd_ = -1;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::uint64_t buffer_start_ = 0;  // file offset of buffer_[0]
  std::size_t buffer_pos_ = 0;
  std::size_t buffer_len_ = 0;
};

}  // namespace quenbar::audio::formats
