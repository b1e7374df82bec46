#pragma once

#include <memory>

#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/header_info.hpp"
#include "core/audio/formats/common/sample_stream.hpp"

namespace quenbar::audio::formats::flac {

// The STREAMINFO block as the inspection reads it, from the metadata blocks alone. Throws
// ReadFault.
HeaderInfo describe(const CheckedAudioPath& file);

// Opens the file for decoding through libFLAC; the length is known when the stream
// information states it. Progress points lie every 16384 samples, and only when the length
// is known. Throws ReadFault.
std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions& options);

}  // namespace quenbar::audio::formats::flac
