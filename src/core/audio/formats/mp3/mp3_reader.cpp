#include "core/audio/formats/mp3/mp3_reader.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/audio/formats/mp3/decode_mp3_file.hpp"
#include "core/audio/formats/mp3/mp3_decoder.hpp"

namespace quenbar::audio::formats::mp3 {
namespace {

class Mp3Stream final : public DecodingStream<Mp3Stream> {
 public:
  Mp3Stream(std::unique_ptr<Mp3Decoder> decoder, std::span<const float> first,
            std::optional<std::uint64_t> frames)
      : DecodingStream({decoder->sample_rate(), decoder->channels(), frames}),
        decoder_(std::move(decoder)),
        frame_(first) {}

 private:
  friend DecodingStream<Mp3Stream>;

  template <class Out>
  std::size_t read_into(Out* out, std::size_t max_frames) {
    mark_.reset();
    if (frame_.empty()) {
      frame_ = decoder_->next_frame({});
      if (frame_.empty()) {
        decoder_->finish();
        return 0;
      }
    }
    const std::size_t n = std::min(frame_.size() / shape_.channels, max_frames);
    const std::size_t count = n * shape_.channels;
    std::copy(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(count), out);
    frame_ = frame_.subspan(count);
    if (frame_.empty()) {
      // The decoder reads ahead of what is measured; the rest of the way is the measuring's.
      mark_ = decoder_->fraction_fed() * 0.75;
    }
    return n;
  }

  std::unique_ptr<Mp3Decoder> decoder_;
  std::span<const float> frame_;
};

}  // namespace

HeaderInfo describe(const CheckedAudioPath& file) {
  // Counting from the frame headers is far quicker; only streams it cannot answer for
  // exactly are decoded.
  std::optional<Mp3Audio> scanned = scan_mp3_file(file.path);
  if (!scanned) {
    Mp3DecodeOptions options;
    options.keep_samples = false;
    scanned = decode_mp3_file(file.path, {}, {}, options);
  }
  const Mp3Audio& audio = *scanned;
  const std::uint64_t frames = audio.channels == 0 ? 0 : audio.sample_count / audio.channels;
  HeaderInfo info;
  info.codec =
      audio.bitrate ? "MP3 (" + std::to_string(*audio.bitrate) + " kbps)" : std::string("MP3");
  info.sample_frames = frames;
  info.duration_seconds =
      audio.sample_rate == 0 ? 0.0 : static_cast<double>(frames) / audio.sample_rate;
  info.sample_rate = audio.sample_rate;
  info.channels = audio.channels;
  return info;
}

std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions& options) {
  // The frame headers tell the length of most files without a decode; a file they cannot
  // describe is left to the decoder, which words its errors.
  std::optional<Mp3Audio> scanned;
  if (options.count_frames) {
    try {
      scanned = scan_mp3_file(file.path);
    } catch (const Mp3DecodeError&) {
    }
  }
  auto decoder = std::make_unique<Mp3Decoder>(file.path, Mp3Progress{});
  const std::span<const float> first = decoder->next_frame({});
  if (first.empty()) {
    decoder->finish();  // fails: no frame was decoded
  }
  std::optional<std::uint64_t> frames;
  if (scanned && scanned->sample_rate == decoder->sample_rate() &&
      scanned->channels == decoder->channels()) {
    frames = scanned->sample_count / decoder->channels();
  }
  return std::make_unique<Mp3Stream>(std::move(decoder), first, frames);
}

}  // namespace quenbar::audio::formats::mp3
