/*
 * Gets an MP3 file's parameters and sample count in two ways. decode_mp3_file pulls each frame
 * through Mp3Decoder, optionally keeping the samples or passing them to a sink. scan_mp3_file
 * drives libmpg123 over the frame headers only and works out what a decode would report, returning
 * nothing when it cannot be sure.
 */
#include "core/audio/formats/mp3/decode_mp3_file.hpp"

#include <algorithm>
#include <vector>

#include "core/audio/formats/mp3/mp3_feed.hpp"

namespace quenbar::audio::formats::mp3 {

Mp3Audio decode_mp3_file(const std::string& path, const Mp3CancelTest& cancelled,
                         const Mp3Progress& progress, const Mp3DecodeOptions& options) {
  Mp3Decoder decoder(path, progress);
  Mp3Audio audio;
  audio.path = path;
  for (auto frame = decoder.next_frame(cancelled); !frame.empty();
       frame = decoder.next_frame(cancelled)) {
    // Zero channels marks the first frame; the decoder knows its rate and channel count only once
    // that frame has come out.
    if (audio.channels == 0) {
      audio.sample_rate = decoder.sample_rate();
      audio.channels = decoder.channels();
      if (options.keep_samples) {
        const std::uint64_t estimate = decoder.length_estimate();
        if (estimate > 0) {
          // The estimate is per channel, so 441000 frames in stereo reserve 882000 samples, unless
          // max_samples is lower.
          audio.samples.reserve(
              static_cast<std::size_t>(std::min(estimate * audio.channels, decoder.max_samples())));
        }
      }
    }
    if (options.keep_samples) {
      audio.samples.insert(audio.samples.end(), frame.begin(), frame.end());
    }
    audio.sample_count += frame.size();
    if (options.frame_sink) {
      options.frame_sink(frame, audio.sample_rate, audio.channels);
    }
  }
  // An empty frame only says that the stream ended; finish throws if no usable audio came before
  // that.
  decoder.finish();
  audio.bitrate = decoder.bitrate();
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
      // Frames counted up to here still stand, just as the decoder keeps what it decoded before
      // such a stop.
      break;  // the end of the stream, or a stream the decoder cannot follow further
    }
    if (!shaped) {
      return std::nullopt;
    }
    // Only the first eight bit rates are kept; if the first output frame lies beyond them, the
    // scan gives up below. A new-format status also reaches this point, so its frame is counted
    // too.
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
  // Stays negative when the stream states no delay. Nothing is trimmed then, so 100 frames of 1152
  // samples give 115200 per channel.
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
  // Frames wholly inside the trimmed start produce no output. Delays of 1200 and 529 trim 1729
  // samples, and 1729 / 1152 = 1, so the second frame's bit rate is the one to report.
  const std::uint64_t first_output =
      spf > 0 ? trimmed_at_start / static_cast<std::uint64_t>(spf) : 0;
  if (first_output >= first_bitrates.size() || first_bitrates[first_output] <= 0) {
    return std::nullopt;
  }
  audio.bitrate = static_cast<std::uint32_t>(first_bitrates[first_output]);
  audio.sample_count = per_channel * audio.channels;
  return audio;
}

}  // namespace quenbar::audio::formats::mp3
