/*
 * Turns a path that passed the path checks into either a header summary or a stream of decoded
 * frames. Both entry points run read_layout first with their own COMM check, so a bad layout fails
 * before any result exists. The stream takes ownership of the open reader and pulls its frames
 * through one StoredFrames run, which its constructor starts.
 */
#include "core/audio/formats/aiff/aiff_reader.hpp"

#include <algorithm>
#include <utility>

#include "core/audio/formats/aiff/aiff_layout.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/common/stored_frames.hpp"

namespace quenbar::audio::formats::aiff {
namespace {

constexpr std::uint64_t kProgressEvery = 4096;  // frames

class AiffStream final : public DecodingStream<AiffStream> {
 public:
  // encoding: any value when there are no frames.
  AiffStream(std::unique_ptr<FileReader> file, const AiffComm& comm, const AiffSound& sound,
             std::uint64_t frames, SampleEncoding encoding)
      : DecodingStream({comm.sample_rate, comm.channels, frames}),
        file_(std::move(file)),
        frames_(comm.channels, encoding),
        total_(static_cast<double>(frames)) {
    // An empty stream starts no run, so the encoding it was given is not relied on.
    if (frames > 0) {
      frames_.start_run(*file_, sound.start, frames);
    }
  }

 private:
  friend DecodingStream<AiffStream>;

  template <class Out>
  std::size_t read_into(Out* out, std::size_t max_frames) {
    mark_.reset();
    // A read ends at the next progress point: the frame whose index is a multiple of
    // kProgressEvery.
    const std::uint64_t at = frames_.index();
    // Distance to the next multiple of 4096, zero when already on one. At index 0 the read asks
    // for one frame; at index 1 the distance is 4095, so the read may take frames 1 to 4096.
    const std::uint64_t to_point = (kProgressEvery - at % kProgressEvery) % kProgressEvery;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(max_frames, to_point + 1));
    const std::size_t n = frames_.read(*file_, out, wanted);
    // A read that stops short of the point leaves mark_ reset, so the caller gets no progress for
    // it.
    if (n > 0 && n == to_point + 1) {
      mark_ = std::min(static_cast<double>(at + to_point) / total_, 1.0);
    }
    return n;
  }

  std::unique_ptr<FileReader> file_;
  StoredFrames frames_;
  double total_;
};

}  // namespace

HeaderInfo describe(const CheckedAudioPath& file) {
  FileReader reader(file.path);
  const AiffComm comm = read_layout(reader, file.file_size, false, check_describable).comm;
  HeaderInfo info;
  info.codec = comm.byte_order == ByteOrder::Little ? "PCM little-endian" : "PCM big-endian";
  info.sample_frames = comm.frame_count;
  // check_describable has already refused a zero sample rate, so the divisor is not zero.
  info.duration_seconds = static_cast<double>(comm.frame_count) / comm.sample_rate;
  info.sample_rate = comm.sample_rate;
  info.channels = comm.channels;
  info.bit_depth = comm.bits_per_sample;
  return info;
}

std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions&) {
  auto reader = std::make_unique<FileReader>(file.path);
  const AiffLayout layout = read_layout(*reader, file.file_size, true, check_decodable);
  const AiffComm& comm = layout.comm;
  const std::uint64_t bytes_per_sample = std::max(comm.bits_per_sample / 8, 1);
  // The smaller count wins: 1000 bytes of 16-bit stereo hold 250 frames, so a COMM count of 300 is
  // cut to 250.
  const std::uint64_t frames = std::min<std::uint64_t>(
      layout.sound->length / (comm.channels * bytes_per_sample), comm.frame_count);
  // Only a file with sound to decode needs a depth the readers can decode.
  SampleEncoding encoding = SampleEncoding::Int16Be;
  if (frames > 0) {
    const auto found = pcm_int_encoding(comm.bits_per_sample, comm.byte_order, false);
    if (!found) {
      fail_unsupported(texts::pcm_bit_depth_unsupported(comm.bits_per_sample));
    }
    encoding = *found;
  }
  return std::make_unique<AiffStream>(std::move(reader), comm, *layout.sound, frames, encoding);
}

}  // namespace quenbar::audio::formats::aiff
