#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quenbar::audio::formats {

// The supported formats. The format of a file is chosen from its extension alone; the
// content is never examined for it.
enum class AudioFormat { Wav, Aiff, Flac, Mp3 };

// Quoted, in this order, by every refusal of an unsupported extension.
inline constexpr std::array<std::string_view, 6> SUPPORTED_EXTENSIONS = {"wav",  "wave", "aif",
                                                                         "aiff", "flac", "mp3"};

// "wav", "aiff", "flac", "mp3": the JSON name of a format.
std::string_view format_name(AudioFormat format);

// "WAV", "AIFF", "FLAC", "MP3": the display label of a format.
std::string_view format_label(AudioFormat format);

// The last component of a path, or nothing when the path has none ("", "/", "a/..").
std::optional<std::string_view> path_file_name(std::string_view path);

// The text after the last dot of the file name, as written. None when the name has no dot
// or its only dot is its first character (".wav"); empty when the name ends in a dot.
std::optional<std::string_view> path_extension(std::string_view path);

// The extension as an error message quotes it: as written, or empty when there is none or
// it is not valid UTF-8.
std::string extension_as_written(std::string_view path);

// The format the path's extension selects (letter case of ASCII letters ignored).
std::optional<AudioFormat> audio_format_from_extension(std::string_view path);

// "Unsupported audio extension '{ext}'. Supported: wav, wave, aif, aiff, flac, mp3."
std::string unsupported_extension_text(std::string_view extension);

}  // namespace quenbar::audio::formats
