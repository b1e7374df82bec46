/*
 * Inspects an audio file in three steps: the path is checked, the reader for its format describes
 * the header, and both results are merged into one record. A refused path and a failed read both
 * surface as AudioInspectError, so callers have one error family to handle.
 */
#include "core/audio/decode/inspect_audio_file.hpp"

#include <variant>

#include "core/audio/decode/format_readers.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/text.hpp"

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
  // The check returns either a refusal or a checked path; throwing here means the std::get below
  // finds the path.
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw AudioInspectError(refusal->kind, std::move(refusal->detail));
  }
  auto& target = std::get<formats::CheckedAudioPath>(checked);
  // Only the read runs inside the wrapper, which rewords read faults; the path refusal above is
  // already worded as an inspection error.
  formats::HeaderInfo header =
      with_inspect_faults([&] { return format_reader(target.format).describe(target); });

  AudioFileInfo info;
  info.path = target.path;
  const auto name = formats::path_file_name(target.path);
  info.file_name = name && formats::is_valid_utf8(*name) ? std::string(*name) : std::string();
  // The extension comes from the path as written, while the format fields come from the checked
  // target.
  info.extension = formats::ascii_lower(formats::extension_as_written(target.path));
  info.format = formats::format_name(target.format);
  info.format_label = formats::format_label(target.format);
  info.codec = std::move(header.codec);
  info.file_size_bytes = target.file_size;
  info.duration_seconds = header.duration_seconds;
  info.sample_rate = header.sample_rate;
  info.channels = header.channels;
  info.bit_depth = header.bit_depth;
  info.sample_frames = header.sample_frames;
  return info;
}

}  // namespace quenbar::audio::decode
