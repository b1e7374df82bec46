#include <variant>

#include "core/audio/formats/audio_path.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {

std::string normalize_path(std::string_view path) {
  std::string text = formats::normalize_path_text(path);
  if (text.empty()) {
    throw PcmDecodeError(PcmDecodeError::Kind::EmptyPath, {});
  }
  return text;
}

PcmAudio load_pcm_audio(std::string_view raw_path, const PcmCancelTest& cancelled) {
  auto checked = formats::check_audio_path(raw_path);
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw PcmDecodeError(refusal->kind, std::move(refusal->detail));
  }
  const auto& target = std::get<formats::CheckedAudioPath>(checked);
  switch (target.format) {
    case formats::AudioFormat::Wav:
      return load_wav_pcm(target.path, target.file_size, cancelled);
    case formats::AudioFormat::Aiff:
      return load_aiff_pcm(target.path, target.file_size, cancelled);
    case formats::AudioFormat::Flac:
      return load_flac_pcm(target.path, cancelled);
    case formats::AudioFormat::Mp3:
      return load_mp3_pcm(target.path, cancelled);
  }
  return {};
}

}  // namespace quenbar::audio::pcm
