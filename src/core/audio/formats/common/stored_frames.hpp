#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/audio/formats/common/file_reader.hpp"
#include "core/audio/formats/common/sample_encoding.hpp"

namespace quenbar::audio::formats {

// Frames stored back to back in runs (a WAV data chunk, an AIFF sound chunk), read several
// thousand at a time and decoded into the caller's buffer.
class StoredFrames {
 public:
  StoredFrames(std::uint16_t channels, SampleEncoding encoding);

  // Starts a run of `frames` frames at the file's offset `start`.
  void start_run(FileReader& file, std::uint64_t start, std::uint64_t frames);

  // Frames of the current run read so far, and still to read.
  [[nodiscard]] std::uint64_t index() const noexcept { return index_; }
  [[nodiscard]] std::uint64_t left() const noexcept { return frames_ - index_; }

  // Decodes up to max_frames of the run into out (never a sample that is not a number) and
  // answers how many. A file that ends within the run throws "Unexpected end of file.".
  std::size_t read(FileReader& file, double* out, std::size_t max_frames);
  std::size_t read(FileReader& file, float* out, std::size_t max_frames);

 private:
  template <class Out>
  std::size_t read_into(FileReader& file, Out* out, std::size_t max_frames);

  std::uint16_t channels_;
  SampleEncoding encoding_;
  std::size_t frame_bytes_;
  bool is_float_;
  std::vector<std::uint8_t> bytes_;
  std::size_t read_frames_ = 0;  // frames in bytes_
  std::size_t used_frames_ = 0;  // of them, decoded
  std::uint64_t frames_ = 0;
  std::uint64_t index_ = 0;
};

}  // namespace quenbar::audio::formats
