#pragma once

#include <memory>

#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/header_info.hpp"
#include "core/audio/formats/common/sample_stream.hpp"

namespace quenbar::audio::formats::aiff {

// The COMM chunk as the inspection reads it (the sound chunk is not looked at). Throws
// ReadFault.
HeaderInfo describe(const CheckedAudioPath& file);

// Opens the file for decoding: the frames the COMM chunk counts, as far as the sound chunk
// holds them. Progress points lie every 4096 frames. Throws ReadFault.
std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions& options);

}  // namespace quenbar::audio::formats::aiff
