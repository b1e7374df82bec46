#pragma once

#include <string>
#include <string_view>

#include "core/audio/decode/audio_file_info.hpp"
#include "core/audio/decode/audio_inspect_error.hpp"

namespace quenbar::audio::decode {

// The path converted to text, trimmed; throws AudioInspectError EmptyPath when empty.
std::string normalize_path(std::string_view path);

// Describes the audio file at path without measuring it. Throws AudioInspectError.
AudioFileInfo inspect_audio_file(std::string_view path);

}  // namespace quenbar::audio::decode
