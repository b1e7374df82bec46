#pragma once

#include <cstdint>
#include <vector>

#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/sample_encoding.hpp"

namespace quenbar::audio::pcm {

// Reads count consecutive samples from the reader's position and appends them as 32-bit
// floats. Running past the end of the file throws "Unexpected end of file.".
void append_samples(formats::FileReader& file, std::uint64_t count,
                    formats::SampleEncoding encoding, std::vector<float>& out);

}  // namespace quenbar::audio::pcm
