#include "core/audio/decode/audio_inspect_error.hpp"
#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/mp3/decode_mp3_file.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_mp3_metadata(const std::string& path) {
  mp3::Mp3Audio audio;
  try {
    // Counting from the frame headers is far quicker; only streams it cannot answer
    // for exactly are decoded.
    if (auto scanned = mp3::scan_mp3_file(path)) {
      audio = std::move(*scanned);
    } else {
      mp3::Mp3DecodeOptions options;
      options.keep_samples = false;
      audio = mp3::decode_mp3_file(path, {}, {}, options);
    }
  } catch (const mp3::Mp3DecodeError& error) {
    switch (error.kind()) {
      case mp3::Mp3DecodeError::Kind::Unsupported:
        throw AudioInspectError(AudioInspectError::Kind::Unsupported, error.message());
      case mp3::Mp3DecodeError::Kind::Io:
        throw AudioInspectError(AudioInspectError::Kind::Io, error.message());
      case mp3::Mp3DecodeError::Kind::NotAFile:
        throw AudioInspectError(AudioInspectError::Kind::NotAFile, error.message());
      case mp3::Mp3DecodeError::Kind::Cancelled:
        throw AudioInspectError(AudioInspectError::Kind::Corrupted, "MP3 decode was cancelled.");
      case mp3::Mp3DecodeError::Kind::Corrupted:
        break;
    }
    throw AudioInspectError(AudioInspectError::Kind::Corrupted, error.message());
  }
  const std::uint64_t frames = audio.channels == 0 ? 0 : audio.sample_count / audio.channels;
  FormatMetadata metadata;
  metadata.codec =
      audio.bitrate ? "MP3 (" + std::to_string(*audio.bitrate) + " kbps)" : std::string("MP3");
  metadata.sample_frames = frames;
  metadata.duration_seconds =
      audio.sample_rate == 0 ? 0.0 : static_cast<double>(frames) / audio.sample_rate;
  metadata.sample_rate = audio.sample_rate;
  metadata.channels = audio.channels;
  return metadata;
}

}  // namespace quenbar::audio::decode
