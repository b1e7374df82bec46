#pragma once

#include <memory>

#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/header_info.hpp"
#include "core/audio/formats/common/sample_stream.hpp"

namespace quenbar::audio::formats::mp3 {

// The length and bit rate as the inspection gives them: counted from the frame headers, or
// by a decode where only a decode can tell them. Throws ReadFault.
HeaderInfo describe(const CheckedAudioPath& file);

// Opens the file for decoding; the shape comes from its first decoded frame. The length is
// known only with count_frames, from a scan of the frame headers when they tell it. A
// progress point ends every frame, at three quarters of the fraction of the file fed to the
// decoder. Throws ReadFault.
std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions& options);

}  // namespace quenbar::audio::formats::mp3
