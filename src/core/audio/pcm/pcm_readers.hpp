#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// The path converted to text, trimmed; throws PcmDecodeError EmptyPath when empty.
std::string normalize_path(std::string_view path);

// The format readers of the whole-file decoder. Each opens the file itself and throws
// PcmDecodeError with this family's texts, or PcmDecodeCancelled.
PcmAudio load_wav_pcm(const std::string& path, std::uint64_t file_size,
                      const PcmCancelTest& cancelled);
PcmAudio load_aiff_pcm(const std::string& path, std::uint64_t file_size,
                       const PcmCancelTest& cancelled);
PcmAudio load_flac_pcm(const std::string& path, const PcmCancelTest& cancelled);
PcmAudio load_mp3_pcm(const std::string& path, const PcmCancelTest& cancelled);

}  // namespace quenbar::audio::pcm
