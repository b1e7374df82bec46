/*
 * Decodes an MP3 file frame by frame with libmpg123. The constructor reads the first window and
 * opens the decoder; next_frame then feeds further windows on demand and returns clamped float
 * samples until an empty span marks the end. The first frame with output fixes the rate and
 * channel count, and a later change is an error. finish belongs after that empty span, to check
 * the totals and report full progress.
 */
#include "core/audio/formats/mp3/mp3_decoder.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/mp3/mp3_feed.hpp"
#include "core/audio/numeric/sample_clamp.hpp"

namespace quenbar::audio::formats::mp3 {
namespace {

// No MP3 stream yields more decoded samples per byte than this; it bounds the buffer
// reserved from a length estimate that a damaged header may inflate.
constexpr std::uint64_t kMaxSamplesPerByte = 48;

}  // namespace

struct Mp3Decoder::State {
  explicit State(const std::string& path) : file(path) {}

  void report(double value) {
    fraction = value;
    if (progress) {
      progress(value);
    }
  }

  FeedFile file;
  std::uint64_t length = 0;  // at least the first window, so a fraction never divides by zero
  Handle handle;
  Mp3Progress progress;
  double fraction = 0.0;
  bool ended = false;
  bool shape_fixed = false;
  // The format the decoder last announced, as opposed to sample_rate and channels below, which
  // stay as the first output frame set them. A change before any output is therefore accepted.
  long current_rate = 0;
  int current_channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  std::optional<std::uint32_t> bitrate;
  std::uint64_t sample_count = 0;
  std::vector<float> frame;
};

Mp3Decoder::Mp3Decoder(const std::string& path, Mp3Progress progress)
    : state_(std::make_unique<State>(path)) {
  State& s = *state_;
  // Must be in place before the first report, or the starting 0.0 would reach no one.
  s.progress = std::move(progress);
  const std::size_t first_window = s.file.read_first_window();
  s.report(0.0);
  s.length = std::max<std::uint64_t>(s.file.size(), first_window);
  s.handle = open_decoder(s.length);
}

Mp3Decoder::~Mp3Decoder() = default;

// Loops over every status that yields no samples, so an empty result can only mean the end. Once
// ended is set, further calls return empty at once. The span refers to s.frame and lasts until the
// next call.
std::span<const float> Mp3Decoder::next_frame(const Mp3CancelTest& cancelled) {
  State& s = *state_;
  mpg123_handle* mh = s.handle.get();
  while (!s.ended) {
    // Tested before each decoding step, so cancelling also works while windows are being fed and
    // no frame comes out.
    if (cancelled && cancelled()) {
      fail(Mp3DecodeError::Kind::Cancelled, texts::kMp3Cancelled);
    }
    off_t frame_number = 0;
    unsigned char* out = nullptr;
    std::size_t out_bytes = 0;
    const int status = mpg123_decode_frame(mh, &frame_number, &out, &out_bytes);
    if (status == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(mh, &s.current_rate, &s.current_channels, &encoding);
      continue;
    }
    if (status == MPG123_NEED_MORE) {
      if (!feed_next_window(mh, s.file)) {
        s.ended = true;
        break;
      }
      // Progress follows bytes fed, not samples decoded: 64 KiB of a 256 KiB file reports 0.25.
      s.report(
          std::min(static_cast<double>(s.file.consumed()) / static_cast<double>(s.length), 1.0));
      continue;
    }
    if (status != MPG123_OK) {
      // The end of the stream, or a stream the decoder cannot follow further.
      s.ended = true;
      break;
    }
    const std::size_t sample_total = out_bytes / sizeof(float);
    if (sample_total == 0) {
      continue;  // a frame wholly trimmed away by gapless decoding
    }
    // These checks come before the division by channels below, which needs a nonzero count.
    if (s.current_rate <= 0 || s.current_channels <= 0) {
      fail(Mp3DecodeError::Kind::Corrupted, texts::kMp3ZeroParams);
    }
    if (s.current_channels > 2) {
      fail(Mp3DecodeError::Kind::Unsupported,
           texts::mp3_channel_count_unsupported(s.current_channels));
    }
    const auto rate = static_cast<std::uint32_t>(s.current_rate);
    const auto channels = static_cast<std::uint16_t>(s.current_channels);
    if (!s.shape_fixed) {
      s.shape_fixed = true;
      s.sample_rate = rate;
      s.channels = channels;
    } else if (rate != s.sample_rate || channels != s.channels) {
      fail(Mp3DecodeError::Kind::Unsupported, texts::kMp3ShapeChange);
    }
    // Rounds down to whole frames: 2303 stereo samples become 2302. A single stereo sample becomes
    // 0 and is refused, so a returned frame is never empty.
    const std::size_t count = sample_total / channels * channels;
    if (count < 1 || count > 2304) {
      fail(Mp3DecodeError::Kind::Corrupted, texts::kMp3BadSampleCount);
    }
    // Asked again on each output frame until one reports a positive bit rate, which is then kept.
    if (!s.bitrate) {
      mpg123_frameinfo2 info{};
      if (mpg123_info2(mh, &info) == MPG123_OK && info.bitrate > 0) {
        s.bitrate = static_cast<std::uint32_t>(info.bitrate);
      }
    }
    const auto* decoded = reinterpret_cast<const float*>(out);
    s.frame.resize(count);
    // Decoded samples lie in [-1, 1]; the clamp guards against a NaN, never seen from the decoder.
    std::transform(decoded, decoded + count, s.frame.begin(), numeric::clamp_sample<float>);
    s.sample_count += count;
    return s.frame;
  }
  return {};
}

void Mp3Decoder::finish() {
  State& s = *state_;
  // The shape is fixed by the first frame with samples, so an unset shape means that nothing was
  // decoded.
  if (!s.shape_fixed) {
    fail(Mp3DecodeError::Kind::Corrupted, texts::kMp3NoFrames);
  }
  if (s.sample_count == 0 || s.sample_count % s.channels != 0) {
    fail(Mp3DecodeError::Kind::Corrupted, texts::kMp3Unaligned);
  }
  // Only a successful finish is sure to bring progress to 1, as feeding may stop short of the
  // file's end.
  s.report(1.0);
}

std::uint32_t Mp3Decoder::sample_rate() const noexcept {
  return state_->sample_rate;
}

std::uint16_t Mp3Decoder::channels() const noexcept {
  return state_->channels;
}

std::optional<std::uint32_t> Mp3Decoder::bitrate() const noexcept {
  return state_->bitrate;
}

double Mp3Decoder::fraction_fed() const noexcept {
  return state_->fraction;
}

// Samples per channel, or 0 when libmpg123 has no estimate; callers multiply by the channel count.
std::uint64_t Mp3Decoder::length_estimate() const {
  const off_t estimate = mpg123_length(state_->handle.get());
  return estimate > 0 ? static_cast<std::uint64_t>(estimate) : 0;
}

// Counts all channels together: a file of 1000000 bytes gives a bound of 48000000 samples.
std::uint64_t Mp3Decoder::max_samples() const noexcept {
  return kMaxSamplesPerByte * state_->length;
}

}  // namespace quenbar::audio::formats::mp3
