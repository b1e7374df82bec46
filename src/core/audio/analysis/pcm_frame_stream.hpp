#pragma once

#include <cstdint>
#include <functional>

#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/formats/file_reader.hpp"
#include "core/audio/formats/sample_encoding.hpp"

namespace quenbar::audio::analysis {

// Reads frames stored back to back from the file's position and writes them out, testing
// the cancel flag before each block. After the frame with index i (counted from 0 within
// this run) whose index is a multiple of every, reports progress_at(i).
void stream_pcm_frames(formats::FileReader& file, FrameWriter& out, std::uint64_t frames,
                       std::uint16_t channels, formats::SampleEncoding encoding,
                       std::uint64_t every,
                       const std::function<double(std::uint64_t)>& progress_at);

}  // namespace quenbar::audio::analysis
