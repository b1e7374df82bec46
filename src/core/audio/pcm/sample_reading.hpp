#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// Reads count consecutive samples from the reader's position and hands them to `out` as
// 32-bit floats, a chunk at a time, asking cancelled() before each chunk. Running past the
// end of the file throws "Unexpected end of file.", a cancellation ReadFault Cancelled.
void stream_samples(formats::FileReader& file, std::uint64_t count,
                    formats::SampleEncoding encoding, const PcmSampleSink& out,
                    const PcmCancelTest& cancelled);

}  // namespace quenbar::audio::pcm
