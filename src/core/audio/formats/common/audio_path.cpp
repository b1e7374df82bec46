/*
 * Cleans up a raw path and tests it step by step, returning the first refusal or the path with its
 * format and size. The cheap text checks come before the file system call, so a missing
 * "notes.txt" is refused for its extension.
 */
#include "core/audio/formats/common/audio_path.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/text.hpp"

namespace quenbar::audio::formats {

std::string normalize_path_text(std::string_view path) {
  const std::string text = to_utf8_lossy(path);
  // Copied because the trimmed view points into the local text.
  return std::string(trim_unicode_whitespace(text));
}

std::variant<CheckedAudioPath, PathRefusal> check_audio_path(std::string_view raw_path) {
  std::string path = normalize_path_text(raw_path);
  if (path.empty()) {
    return PathRefusal{FailureKind::EmptyPath, {}};
  }
  const auto format = audio_format_from_extension(path);
  if (!format) {
    return PathRefusal{FailureKind::UnsupportedExtension, extension_as_written(path)};
  }
  // c_str() ends at the first NUL for stat, so "a.wav\0b.mp3" would be typed as MP3 but looked up
  // as "a.wav".
  if (path.find('\0') != std::string::npos) {
    return PathRefusal{FailureKind::Io, system_error_text(EINVAL)};
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    if (error == ENOENT) {
      return PathRefusal{FailureKind::FileUnavailable, std::move(path)};
    }
    return PathRefusal{FailureKind::Io, system_error_text(error)};
  }
  if (!S_ISREG(info.st_mode)) {
    return PathRefusal{FailureKind::NotAFile, std::move(path)};
  }
  return CheckedAudioPath{std::move(path), *format, static_cast<std::uint64_t>(info.st_size)};
}

}  // namespace quenbar::audio::formats
