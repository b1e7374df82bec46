#include "core/audio/decode/inspect_audio_file.hpp"

#include <variant>

#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/audio_path.hpp"
#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/text.hpp"

namespace quenbar::audio::decode {

std::string normalize_path(std::string_view path) {
  std::string text = formats::normalize_path_text(path);
  if (text.empty()) {
    throw AudioInspectError(AudioInspectError::Kind::EmptyPath, {});
  }
  return text;
}

AudioFileInfo inspect_audio_file(std::string_view raw_path) {
  auto checked = formats::check_audio_path(raw_path);
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw AudioInspectError(refusal->kind, std::move(refusal->detail));
  }
  auto& target = std::get<formats::CheckedAudioPath>(checked);

  FormatMetadata metadata;
  if (target.format == formats::AudioFormat::Mp3) {
    metadata = parse_mp3_metadata(target.path);
  } else {
    // Only the opening can fail here; the header readers word their own faults.
    metadata = with_inspect_faults([&] {
      formats::FileReader file(target.path);
      switch (target.format) {
        case formats::AudioFormat::Wav:
          return parse_wav_metadata(file, target.file_size);
        case formats::AudioFormat::Aiff:
          return parse_aiff_metadata(file, target.file_size);
        default:
          return parse_flac_metadata(file, target.file_size);
      }
    });
  }

  AudioFileInfo info;
  info.path = target.path;
  const auto name = formats::path_file_name(target.path);
  info.file_name = name && formats::is_valid_utf8(*name) ? std::string(*name) : std::string();
  info.extension = formats::ascii_lower(formats::extension_as_written(target.path));
  info.format = target.format;
  info.codec = std::move(metadata.codec);
  info.file_size_bytes = target.file_size;
  info.duration_seconds = metadata.duration_seconds;
  info.sample_rate = metadata.sample_rate;
  info.channels = metadata.channels;
  info.bit_depth = metadata.bit_depth;
  info.sample_frames = metadata.sample_frames;
  return info;
}

}  // namespace quenbar::audio::decode
