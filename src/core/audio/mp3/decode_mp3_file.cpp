#include "core/audio/mp3/decode_mp3_file.hpp"

#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "core/audio/formats/read_fault.hpp"
#include "core/audio/formats/regular_file.hpp"

namespace quenbar::audio::mp3 {
namespace {

// The decoder takes the file in windows of this size; a frame is at most a few KiB.
constexpr std::size_t kFeedWindow = 64 * 1024;
// No MP3 stream yields more decoded samples per byte than this; it bounds the buffer
// reserved from a length estimate that a damaged header may inflate.
constexpr std::uint64_t kMaxSamplesPerByte = 48;

// Decoded samples lie in [-1, 1]; a NaN (never seen from the decoder) would be silence.
// The same value as finite_sample and a clamp to [-1, 1] (infinity clamps to full scale), in
// a form without branches, so a frame's samples are clamped several at a time.
float clamp_sample(float value) {
  float clamped = value < -1.0F ? -1.0F : value;
  clamped = clamped > 1.0F ? 1.0F : clamped;  // NaN passes both tests
  return clamped == clamped ? clamped : 0.0F;
}

[[noreturn]] void fail(Mp3DecodeError::Kind kind, const std::string& message) {
  throw Mp3DecodeError(kind, message);
}

[[noreturn]] void fail_io(int error_number) {
  fail(Mp3DecodeError::Kind::Io, std::generic_category().message(error_number));
}

// Runs a step of the shared file reading, wording its faults (NotAFile, Io) as decode errors.
template <class Fn>
auto as_decode_error(Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const formats::ReadFault& fault) {
    fail(fault.kind(), fault.message());
  }
}

// The file handed to the decoder's feed a window at a time, so memory stays at one window
// whatever the file's length.
class FeedFile {
 public:
  explicit FeedFile(const std::string& path) {
    fd_ = as_decode_error([&] { return formats::open_regular_file(path); });
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int error_number = errno;
      ::close(fd_);
      fail_io(error_number);
    }
    size_ = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  }
  ~FeedFile() { ::close(fd_); }
  FeedFile(const FeedFile&) = delete;
  FeedFile& operator=(const FeedFile&) = delete;

  // The size the file had when opened.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Bytes handed out so far.
  [[nodiscard]] std::uint64_t consumed() const { return consumed_; }

  // Reads the first window ahead, for the first next() to hand out, and answers its size; an
  // empty file holds no MP3 stream.
  std::size_t read_first_window() {
    held_ = next();
    if (held_.empty()) {
      fail(Mp3DecodeError::Kind::Corrupted, "MP3 file is empty.");
    }
    return held_.size();
  }

  // The next window, full unless the file ends within it; empty at the end.
  std::span<const std::uint8_t> next() {
    if (!held_.empty()) {
      return std::exchange(held_, {});
    }
    const std::size_t filled = as_decode_error([&] { return formats::read_up_to(fd_, window_); });
    consumed_ += filled;
    return {window_.data(), filled};
  }

 private:
  int fd_ = -1;
  std::span<const std::uint8_t> held_;
  std::uint64_t size_ = 0;
  std::uint64_t consumed_ = 0;
  std::vector<std::uint8_t> window_ = std::vector<std::uint8_t>(kFeedWindow);
};

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Handle open_decoder(std::uint64_t file_size) {
  static std::once_flag init_once;
  std::call_once(init_once, [] { mpg123_init(); });
  int error = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &error));
  if (!handle) {
    fail(Mp3DecodeError::Kind::Corrupted,
         std::string("MP3 decoder could not start: ") + mpg123_plain_strerror(error));
  }
  mpg123_handle* mh = handle.get();
  // Float output at the stream's own rate and channel count; gapless trimming stays on.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (std::size_t i = 0; i < rate_count; ++i) {
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  }
  if (mpg123_open_feed(mh) != MPG123_OK) {
    fail(Mp3DecodeError::Kind::Corrupted,
         std::string("MP3 decoder could not start: ") + mpg123_strerror(mh));
  }
  mpg123_set_filesize(mh, static_cast<off_t>(file_size));
  return handle;
}

// Hands the decoder the file's next window; false at the end of the file or when the decoder
// takes no more.
bool feed_next_window(mpg123_handle* mh, FeedFile& file) {
  const std::span<const std::uint8_t> window = file.next();
  return !window.empty() && mpg123_feed(mh, window.data(), window.size()) == MPG123_OK;
}

}  // namespace

Mp3Audio decode_mp3_file(const std::string& path, const Mp3CancelTest& cancelled,
                         const Mp3Progress& progress, const Mp3DecodeOptions& options) {
  FeedFile file(path);
  const std::size_t first_window = file.read_first_window();
  const auto report = [&](double fraction) {
    if (progress) {
      progress(fraction);
    }
  };
  report(0.0);

  // At least the first window, so the fraction never divides by zero.
  const std::uint64_t length = std::max<std::uint64_t>(file.size(), first_window);
  Handle handle = open_decoder(length);
  mpg123_handle* mh = handle.get();

  Mp3Audio audio;
  audio.path = path;
  bool shape_fixed = false;
  long current_rate = 0;
  int current_channels = 0;
  std::vector<float> frame;

  while (true) {
    if (cancelled && cancelled()) {
      fail(Mp3DecodeError::Kind::Cancelled, "MP3 decode was cancelled.");
    }
    off_t frame_number = 0;
    unsigned char* out = nullptr;
    std::size_t out_bytes = 0;
    const int status = mpg123_decode_frame(mh, &frame_number, &out, &out_bytes);
    if (status == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(mh, &current_rate, &current_channels, &encoding);
      continue;
    }
    if (status == MPG123_NEED_MORE) {
      if (!feed_next_window(mh, file)) {
        break;
      }
      report(std::min(static_cast<double>(file.consumed()) / static_cast<double>(length), 1.0));
      continue;
    }
    if (status != MPG123_OK) {
      // The end of the stream, or a stream the decoder cannot follow further.
      break;
    }
    const std::size_t sample_total = out_bytes / sizeof(float);
    if (sample_total == 0) {
      continue;  // a frame wholly trimmed away by gapless decoding
    }
    if (current_rate <= 0 || current_channels <= 0) {
      fail(Mp3DecodeError::Kind::Corrupted, "MP3 frame contains zero audio parameters.");
    }
    if (current_channels > 2) {
      fail(Mp3DecodeError::Kind::Unsupported,
           "MP3 channel count " + std::to_string(current_channels) + " is not supported.");
    }
    const auto rate = static_cast<std::uint32_t>(current_rate);
    const auto channels = static_cast<std::uint16_t>(current_channels);
    if (!shape_fixed) {
      shape_fixed = true;
      audio.sample_rate = rate;
      audio.channels = channels;
      if (options.keep_samples) {
        const off_t estimate = mpg123_length(mh);
        if (estimate > 0) {
          const std::uint64_t wanted = static_cast<std::uint64_t>(estimate) * channels;
          audio.samples.reserve(
              static_cast<std::size_t>(std::min(wanted, kMaxSamplesPerByte * length)));
        }
      }
    } else if (rate != audio.sample_rate || channels != audio.channels) {
      fail(Mp3DecodeError::Kind::Unsupported,
           "MP3 files with sample-rate or channel-count changes are not supported.");
    }
    const std::size_t per_channel = sample_total / channels;
    const std::size_t count = per_channel * channels;
    if (count < 1 || count > 2304) {
      fail(Mp3DecodeError::Kind::Corrupted, "MP3 decoder returned an invalid sample count.");
    }
    if (!audio.bitrate) {
      mpg123_frameinfo2 info{};
      if (mpg123_info2(mh, &info) == MPG123_OK && info.bitrate > 0) {
        audio.bitrate = static_cast<std::uint32_t>(info.bitrate);
      }
    }
    const auto* decoded = reinterpret_cast<const float*>(out);
    std::span<const float> clamped;
    if (options.keep_samples) {
      const std::size_t start = audio.samples.size();
      audio.samples.resize(start + count);
      std::transform(decoded, decoded + count,
                     audio.samples.begin() + static_cast<std::ptrdiff_t>(start), clamp_sample);
      clamped = std::span<const float>(audio.samples.data() + start, count);
    } else if (options.frame_sink) {
      frame.resize(count);
      std::transform(decoded, decoded + count, frame.begin(), clamp_sample);
      clamped = frame;
    }
    audio.sample_count += count;
    if (options.frame_sink) {
      options.frame_sink(clamped, audio.sample_rate, audio.channels);
    }
  }

  if (!shape_fixed) {
    fail(Mp3DecodeError::Kind::Corrupted, "No decodable MP3 frames were found.");
  }
  if (audio.sample_count == 0 || audio.sample_count % audio.channels != 0) {
    fail(Mp3DecodeError::Kind::Corrupted, "MP3 sample count is not aligned to channel count.");
  }
  report(1.0);
  return audio;
}

std::optional<Mp3Audio> scan_mp3_file(const std::string& path) {
  FeedFile file(path);
  const std::size_t first_window = file.read_first_window();
  Handle handle = open_decoder(std::max<std::uint64_t>(file.size(), first_window));
  mpg123_handle* mh = handle.get();
  Mp3Audio audio;
  audio.path = path;
  std::uint64_t frames = 0;
  std::uint64_t untrimmed = 0;  // samples per channel of every frame seen
  std::vector<long> first_bitrates;
  bool shaped = false;
  while (true) {
    const int status = mpg123_framebyframe_next(mh);
    if (status == MPG123_NEED_MORE) {
      if (!feed_next_window(mh, file)) {
        break;
      }
      continue;
    }
    if (status == MPG123_NEW_FORMAT) {
      if (shaped) {
        return std::nullopt;  // a format change mid-stream: the decoder words it
      }
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
          channels <= 0 || channels > 2) {
        return std::nullopt;
      }
      shaped = true;
      audio.sample_rate = static_cast<std::uint32_t>(rate);
      audio.channels = static_cast<std::uint16_t>(channels);
    } else if (status != MPG123_OK) {
      break;  // the end of the stream, or a stream the decoder cannot follow further
    }
    if (!shaped) {
      return std::nullopt;
    }
    if (first_bitrates.size() < 8) {
      mpg123_frameinfo2 info{};
      first_bitrates.push_back(mpg123_info2(mh, &info) == MPG123_OK ? info.bitrate : 0);
    }
    ++frames;
    untrimmed += static_cast<std::uint64_t>(std::max(mpg123_spf(mh), 0));
  }
  if (!shaped || frames == 0 || untrimmed == 0) {
    return std::nullopt;
  }
  long encoder_delay = -1;
  long decoder_delay = 0;
  double unused = 0.0;
  mpg123_getstate(mh, MPG123_ENC_DELAY, &encoder_delay, &unused);
  mpg123_getstate(mh, MPG123_DEC_DELAY, &decoder_delay, &unused);
  std::uint64_t per_channel = untrimmed;
  std::uint64_t trimmed_at_start = 0;
  if (encoder_delay >= 0) {
    // Gapless decoding trims what the encoder's tag states; that holds only when every
    // frame the tag counts is there.
    const off_t tagged_frames = mpg123_framelength(mh);
    const off_t length = mpg123_length(mh);
    if (tagged_frames < 0 || static_cast<std::uint64_t>(tagged_frames) != frames || length <= 0 ||
        static_cast<std::uint64_t>(length) > untrimmed) {
      return std::nullopt;
    }
    per_channel = static_cast<std::uint64_t>(length);
    trimmed_at_start = static_cast<std::uint64_t>(encoder_delay + std::max(decoder_delay, 0L));
  }
  // The decoder reports the bit rate of the first frame it outputs.
  const int spf = mpg123_spf(mh);
  const std::uint64_t first_output =
      spf > 0 ? trimmed_at_start / static_cast<std::uint64_t>(spf) : 0;
  if (first_output >= first_bitrates.size() || first_bitrates[first_output] <= 0) {
    return std::nullopt;
  }
  audio.bitrate = static_cast<std::uint32_t>(first_bitrates[first_output]);
  audio.sample_count = per_channel * audio.channels;
  return audio;
}

}  // namespace quenbar::audio::mp3
