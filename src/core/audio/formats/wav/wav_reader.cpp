/*
 * Describes WAV files and streams their samples. Both entry points get the chunk layout first,
 * open with the stricter format check because its samples will be decoded. WavStream then runs
 * through the data chunks in file order as if they were one, cutting its reads at regular progress
 * points and setting mark_ to the share of data bytes read.
 */
#include "core/audio/formats/wav/wav_reader.hpp"

#include <algorithm>
#include <utility>

#include "core/audio/formats/common/stored_frames.hpp"
#include "core/audio/formats/wav/wav_layout.hpp"

namespace quenbar::audio::formats::wav {
namespace {

constexpr std::uint64_t kProgressEvery = 4096;  // frames

std::uint64_t total_frames(const WavLayout& layout) {
  // Chunks lie inside the file, so this never exceeds what the file can hold.
  std::uint64_t frames = 0;
  for (const Chunk& chunk : layout.data_chunks) {
    // Divides chunk by chunk, so a partial frame at a chunk's end is dropped: 10 bytes at a block
    // align of 4 count as 2 frames.
    frames += chunk.size / layout.fmt.block_align;
  }
  return frames;
}

class WavStream final : public DecodingStream<WavStream> {
 public:
  // The base reads layout before it is moved into layout_, and layout_ must stay declared before
  // frames_, whose initializer reads it.
  WavStream(std::unique_ptr<FileReader> file, WavLayout layout)
      : DecodingStream({layout.fmt.sample_rate, layout.fmt.channels, total_frames(layout)}),
        file_(std::move(file)),
        layout_(std::move(layout)),
        frames_(layout_.fmt.channels, sample_encoding(layout_.fmt)) {
    std::uint64_t bytes = 0;
    for (const Chunk& chunk : layout_.data_chunks) {
      bytes += chunk.size;
    }
    // At least 1, so that empty data chunks cannot cause a division by zero.
    denominator_ = static_cast<double>(std::max<std::uint64_t>(bytes, 1));
  }

 private:
  friend DecodingStream<WavStream>;

  template <class Out>
  std::size_t read_into(Out* out, std::size_t max_frames) {
    mark_.reset();
    // A loop rather than a single step, because a chunk may hold no whole frame; 0 is returned
    // only after the last chunk is used up.
    while (frames_.left() == 0) {
      if (next_chunk_ == layout_.data_chunks.size()) {
        return 0;
      }
      before_ += frames_.index();
      const Chunk& chunk = layout_.data_chunks[next_chunk_++];
      frames_.start_run(*file_, chunk.start, chunk.size / layout_.fmt.block_align);
    }
    // A read ends at the next progress point: the frame whose index in the chunk is a
    // multiple of kProgressEvery.
    const std::uint64_t at = frames_.index();
    // At index 0 this is 0, so the read takes one frame and ends on a point. At index 100 it is
    // 3996, so up to 3997 frames are read, the last being frame 4096.
    const std::uint64_t to_point = (kProgressEvery - at % kProgressEvery) % kProgressEvery;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(max_frames, to_point + 1));
    const std::size_t n = frames_.read(*file_, out, wanted);
    // A read cut short by max_frames or by the chunk's end stops before the point and leaves no
    // mark.
    if (n == to_point + 1) {
      const double done = static_cast<double>((before_ + at + n) * layout_.fmt.block_align);
      mark_ = std::min(done / denominator_, 1.0);
    }
    return n;
  }

  std::unique_ptr<FileReader> file_;
  WavLayout layout_;
  StoredFrames frames_;
  std::size_t next_chunk_ = 0;
  std::uint64_t before_ = 0;  // frames of earlier chunks
  double denominator_ = 1.0;
};

}  // namespace

HeaderInfo describe(const CheckedAudioPath& file) {
  FileReader reader(file.path);
  const WavLayout layout = read_layout(reader, file.file_size, check_describable);
  const WavFmt& fmt = layout.fmt;
  // Only the last data chunk counts towards the inspected length.
  const std::uint64_t frames = layout.data_chunks.back().size / fmt.block_align;
  HeaderInfo info;
  info.codec = fmt.format_code == kFormatPcm ? "PCM integer" : "IEEE float";
  info.sample_frames = frames;
  // The check in read_layout has already refused a zero sample rate or block align.
  info.duration_seconds = static_cast<double>(frames) / fmt.sample_rate;
  info.sample_rate = fmt.sample_rate;
  info.channels = fmt.channels;
  info.bit_depth = fmt.bits_per_sample;
  return info;
}

std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions&) {
  auto reader = std::make_unique<FileReader>(file.path);
  WavLayout layout = read_layout(*reader, file.file_size, check_decodable);
  return std::make_unique<WavStream>(std::move(reader), std::move(layout));
}

}  // namespace quenbar::audio::formats::wav
