/*
 * Reads FLAC files in two independent ways. describe walks the metadata blocks itself and decodes
 * no audio, while open builds a FlacStream, checks its parameters and wraps it in a sample stream.
 * That wrapper pulls one integer block at a time, hands it out in pieces scaled to [-1, 1], and
 * cuts reads at progress points when the length is known.
 */
#include "core/audio/formats/flac/flac_reader.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "core/audio/formats/common/audio_params.hpp"
#include "core/audio/formats/common/byte_order.hpp"
#include "core/audio/formats/common/file_reader.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/flac/flac_stream.hpp"

namespace quenbar::audio::formats::flac {
namespace {

constexpr std::uint64_t kProgressEvery = 16384;  // samples

StreamShape shape_of(const FlacStream& stream) {
  StreamShape shape{stream.sample_rate(), stream.channels(), std::nullopt};
  // The stream fails unless it ends with the frames its information announces.
  if (stream.total_frames() != 0) {
    shape.frames = stream.total_frames();
  }
  return shape;
}

class FlacSampleStream final : public DecodingStream<FlacSampleStream> {
 public:
  // The base reads *stream before the pointer is moved into stream_. scale_ and denominator_ then
  // read stream_, so stream_ must stay declared ahead of them. For 16 bits the scale is 1/32768,
  // which maps -32768 to -1.0.
  explicit FlacSampleStream(std::unique_ptr<FlacStream> stream)
      : DecodingStream(shape_of(*stream)),
        stream_(std::move(stream)),
        channels_(shape_.channels),
        scale_(1.0 / static_cast<double>(1ULL << (stream_->bits_per_sample() - 1))),
        denominator_(static_cast<double>(
            std::max<std::uint64_t>(stream_->total_frames() * shape_.channels, 1))) {}

 private:
  friend DecodingStream<FlacSampleStream>;

  template <class Out>
  std::size_t read_into(Out* out, std::size_t max_frames) {
    // Cleared on each read, so a progress mark belongs only to the read that reached its point.
    mark_.reset();
    while (block_.empty()) {
      if (ended_) {
        return 0;
      }
      // The decoder delivers whole frames.
      block_ = stream_->next_block();
      if (block_.empty()) {
        ended_ = true;
        if (pulled_ % channels_ != 0) {
          fail_corrupted(texts::kFlacUnaligned);
        }
        return 0;
      }
    }
    // Counts here are in frames, while pulled_ and the progress points are in samples of all
    // channels.
    std::size_t n = std::min(block_.size() / channels_, max_frames);
    // With a known length a read ends at the frame holding each 16384th sample.
    bool at_point = false;
    const std::uint64_t next_point = (pulled_ / kProgressEvery + 1) * kProgressEvery;
    if (shape_.frames) {
      // Points are 1-based sample counts, hence the - 1. In stereo the first point, 16384, lies in
      // frame 16383 / 2 = 8191; with 4096 frames already read, the read is cut to 8191 - 4096 + 1
      // = 4096 frames. With 3 channels the read ends two samples past the point, and the next
      // point is still 32768.
      const std::uint64_t point_frame = (next_point - 1) / channels_;
      const std::uint64_t first_frame = pulled_ / channels_;
      if (point_frame < first_frame + n) {
        n = static_cast<std::size_t>(point_frame - first_frame + 1);
        at_point = true;
      }
    }
    const std::size_t count = n * channels_;
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = static_cast<Out>(std::clamp(block_[i] * scale_, -1.0, 1.0));
    }
    block_ = block_.subspan(count);
    pulled_ += count;
    if (at_point) {
      mark_ = std::min(static_cast<double>(next_point) / denominator_, 1.0);
    }
    return n;
  }

  std::unique_ptr<FlacStream> stream_;
  std::uint16_t channels_;
  double scale_;
  double denominator_;
  // The unread rest of the stream's current block. It points into the stream's own buffer, so
  // next_block may be called only once this is empty.
  std::span<const std::int32_t> block_;
  std::uint64_t pulled_ = 0;  // samples handed out
  bool ended_ = false;
};

}  // namespace

HeaderInfo describe(const CheckedAudioPath& file) {
  FileReader reader(file.path);
  const std::uint64_t file_size = file.file_size;
  // The smallest acceptable file: a 4-byte marker, a 4-byte block header and a 34-byte stream
  // information body.
  if (file_size < 42) {
    fail_corrupted(texts::kFlacTooShort);
  }
  const auto marker = reader.read_array<4>();
  if (std::string_view(reinterpret_cast<const char*>(marker.data()), 4) != "fLaC") {
    fail_corrupted(texts::kFlacMarkerExpected);
  }
  while (true) {
    const std::uint64_t position = reader.position();
    if (position + 4 > file_size) {
      fail_corrupted(texts::kFlacStreamInfoMissing);
    }
    const auto header = reader.read_array<4>();
    // The top bit of a block header marks the last metadata block, the low 7 bits give the type,
    // and the next three bytes hold the big-endian body length.
    const bool last = (header[0] & 0x80) != 0;
    const int type = header[0] & 0x7F;
    const std::uint64_t length = (static_cast<std::uint64_t>(header[1]) << 16) |
                                 (static_cast<std::uint64_t>(header[2]) << 8) | header[3];
    std::uint64_t end = 0;
    if (__builtin_add_overflow(reader.position(), length, &end)) {
      fail_corrupted(texts::kFlacBlockOverflow);
    }
    if (end > file_size) {
      fail_corrupted(texts::kFlacBlockBeyondEnd);
    }
    if (type == 0) {
      if (length != 34) {
        fail_corrupted(texts::kFlacStreamInfoLength);
      }
      const auto body = reader.read_array<34>();
      // Eight bytes hold four packed fields: 20 bits of rate, 3 of channels less one, 5 of bit
      // depth less one and 36 of total frames. Stored values 44100, 1 and 15 mean 44100 Hz,
      // stereo, 16 bits.
      const std::uint64_t word = load_u64_be(body.data() + 10);
      const auto sample_rate = static_cast<std::uint32_t>(word >> 44);
      const auto channels = static_cast<std::uint16_t>(((word >> 41) & 0x7) + 1);
      const auto bits = static_cast<std::uint16_t>(((word >> 36) & 0x1F) + 1);
      const std::uint64_t total = word & 0xFFFFFFFFFULL;
      if (sample_rate == 0) {
        fail_corrupted(texts::kFlacStreamInfoZeroRate);
      }
      HeaderInfo info;
      info.codec = "FLAC";
      info.sample_rate = sample_rate;
      info.channels = channels;
      info.bit_depth = bits;
      if (total != 0) {
        info.sample_frames = total;
        info.duration_seconds = static_cast<double>(total) / sample_rate;
      }
      return info;
    }
    reader.seek(end);
    if (last) {
      fail_corrupted(texts::kFlacStreamInfoMissing);
    }
  }
}

std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions&) {
  auto stream = std::make_unique<FlacStream>(file.path);
  const std::uint32_t bits = stream->bits_per_sample();
  // Depths under 8 bits count as one byte, so the block size is zero only when there are no
  // channels.
  validate_audio_params(
      stream->channels(), stream->sample_rate(), bits,
      std::min<std::uint32_t>(stream->channels() * std::max(bits / 8, 1u), 65535));
  if (bits > 32) {
    fail_unsupported(texts::flac_bit_depth_unsupported(bits));
  }
  return std::make_unique<FlacSampleStream>(std::move(stream));
}

}  // namespace quenbar::audio::formats::flac
