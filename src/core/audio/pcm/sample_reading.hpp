#pragma once

#include <cstdint>
#include <vector>

#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// Reads count consecutive samples from the reader's position and appends them as 32-bit
// floats, asking cancelled() before each chunk. Running past the end of the file throws
// "Unexpected end of file.", a cancellation ReadFault Cancelled.
void append_samples(formats::FileReader& file, std::uint64_t count,
                    formats::SampleEncoding encoding, std::vector<float>& out,
                    const PcmCancelTest& cancelled);

}  // namespace quenbar::audio::pcm
