#pragma once

#include <memory>

#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/header_info.hpp"
#include "core/audio/formats/common/sample_stream.hpp"

namespace quenbar::audio::formats::wav {

// The header as the inspection reads it: lenient about what only a decode needs; only the
// last data chunk counts towards the length. Throws ReadFault.
HeaderInfo describe(const CheckedAudioPath& file);

// Opens the file for decoding: every data chunk in file order, its length known. Progress
// points lie every 4096 frames of a chunk, by the data bytes read. Throws ReadFault.
std::unique_ptr<SampleStream> open(const CheckedAudioPath& file, const StreamOptions& options);

}  // namespace quenbar::audio::formats::wav
