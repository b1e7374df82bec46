#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/audio/formats/common/audio_error.hpp"
#include "core/audio/formats/common/audio_format.hpp"

namespace quenbar::audio::formats {

// A path that passed the checks every reader makes before it opens a file.
struct CheckedAudioPath {
  std::string path;  // trimmed
  AudioFormat format;
  std::uint64_t file_size;
};

// Why a path was refused before its file was opened.
struct PathRefusal {
  // EmptyPath, UnsupportedExtension, FileUnavailable, NotAFile or Io.
  FailureKind kind;
  // The extension as written, the trimmed path or the system's error text.
  std::string detail;
};

// The path text as readers use it: invalid UTF-8 replaced, Unicode white space trimmed.
// Empty when nothing is left.
std::string normalize_path_text(std::string_view path);

// Trims the path, chooses the format from its extension, then asks the file system
// (following links) that it names an existing regular file, in that order.
std::variant<CheckedAudioPath, PathRefusal> check_audio_path(std::string_view path);

}  // namespace quenbar::audio::formats
