/*
 * Picks a file's format from its name and words the refusal when none fits. The lookups build on
 * each other: path_file_name isolates the last component, path_extension cuts it at the last dot,
 * and the callers above them add the UTF-8 check. The views returned by the first two point into
 * the caller's path, so that text must outlive them.
 */
#include "core/audio/formats/common/audio_format.hpp"

#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/common/text.hpp"

namespace quenbar::audio::formats {

std::string_view format_name(AudioFormat format) {
  switch (format) {
    case AudioFormat::Wav:
      return "wav";
    case AudioFormat::Aiff:
      return "aiff";
    case AudioFormat::Flac:
      return "flac";
    case AudioFormat::Mp3:
      return "mp3";
  }
  return "wav";
}

std::string_view format_label(AudioFormat format) {
  switch (format) {
    case AudioFormat::Wav:
      return "WAV";
    case AudioFormat::Aiff:
      return "AIFF";
    case AudioFormat::Flac:
      return "FLAC";
    case AudioFormat::Mp3:
      return "MP3";
  }
  return "WAV";
}

std::optional<std::string_view> path_file_name(std::string_view path) {
  // Trailing separators and "." components do not end a path's name ("a/b.wav/" names b.wav).
  while (true) {
    while (!path.empty() && path.back() == '/') {
      path.remove_suffix(1);
    }
    // Removing "/." can expose another slash, hence the outer loop. "a/b.wav/./" shrinks to
    // "a/b.wav/.", then "a/b.wav/", then "a/b.wav".
    if (path.size() >= 2 && path.ends_with("/.")) {
      path.remove_suffix(2);
      continue;
    }
    break;
  }
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A lone "." has no slash before it, so the loop leaves it for this test.
  if (name.empty() || name == "." || name == "..") {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string_view> path_extension(std::string_view path) {
  const auto name = path_file_name(path);
  if (!name) {
    return std::nullopt;
  }
  const std::size_t dot = name->rfind('.');
  // ".wav" has its dot at 0 and gives nothing, while "song." gives an empty extension and
  // "a.b.mp3" gives "mp3".
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  return name->substr(dot + 1);
}

std::string extension_as_written(std::string_view path) {
  const auto extension = path_extension(path);
  // A missing extension and an invalid one both come back empty, so callers cannot tell them
  // apart.
  if (!extension || !is_valid_utf8(*extension)) {
    return {};
  }
  return std::string(*extension);
}

std::optional<AudioFormat> audio_format_from_extension(std::string_view path) {
  const auto extension = path_extension(path);
  if (!extension || extension->empty() || !is_valid_utf8(*extension)) {
    return std::nullopt;
  }
  // Lowering the case first lets "WAV" and "Wave" match the same literals.
  const std::string lower = ascii_lower(*extension);
  if (lower == "wav" || lower == "wave") {
    return AudioFormat::Wav;
  }
  if (lower == "aif" || lower == "aiff") {
    return AudioFormat::Aiff;
  }
  if (lower == "flac") {
    return AudioFormat::Flac;
  }
  if (lower == "mp3") {
    return AudioFormat::Mp3;
  }
  return std::nullopt;
}

std::string unsupported_extension_text(std::string_view extension) {
  std::string text = texts::kUnsupportedExtension;
  text.append(extension);
  text.append(texts::kSupportedList);
  // The list comes from SUPPORTED_EXTENSIONS, but the comparisons in audio_format_from_extension
  // are separate, so a new extension has to be added in both places.
  for (std::size_t i = 0; i < SUPPORTED_EXTENSIONS.size(); ++i) {
    if (i > 0) {
      text.append(", ");
    }
    text.append(SUPPORTED_EXTENSIONS[i]);
  }
  text.append(".");
  return text;
}

}  // namespace quenbar::audio::formats
