#include "core/audio/mp3/decode_mp3_file.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {

PcmAudio load_mp3_pcm(const std::string& path) {
  mp3::Mp3Audio decoded;
  try {
    decoded = mp3::decode_mp3_file(path, {}, {});
  } catch (const mp3::Mp3DecodeError& error) {
    switch (error.kind()) {
      case mp3::Mp3DecodeError::Kind::Unsupported:
        throw PcmDecodeError(PcmDecodeError::Kind::Unsupported, error.message());
      case mp3::Mp3DecodeError::Kind::Io:
        throw PcmDecodeError(PcmDecodeError::Kind::Io, error.message());
      case mp3::Mp3DecodeError::Kind::Cancelled:
        throw PcmDecodeError(PcmDecodeError::Kind::Corrupted, "MP3 decode was cancelled.");
      case mp3::Mp3DecodeError::Kind::Corrupted:
        break;
    }
    throw PcmDecodeError(PcmDecodeError::Kind::Corrupted, error.message());
  }
  PcmAudio audio;
  audio.path = std::move(decoded.path);
  audio.samples = std::move(decoded.samples);
  audio.sample_rate = decoded.sample_rate;
  audio.channels = decoded.channels;
  return audio;
}

}  // namespace quenbar::audio::pcm
