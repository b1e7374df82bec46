#pragma once

#include <atomic>
#include <string_view>

#include "core/audio/spectrum/spectrum_analysis.hpp"
#include "core/audio/spectrum/spectrum_snapshot.hpp"

namespace quenbar::audio::spectrum {

// Decodes and analyses side A, releases it, then does the same for side B,
// reporting progress 0 to 1 across both (A within 0.05..0.45, B within
// 0.55..0.95). Throws pcm::PcmDecodeError or SpectrumError.
SpectrumComparisonResult compare_spectrum_files(std::string_view a_path, std::string_view b_path,
                                                const std::atomic<bool>& cancel,
                                                const ProgressCallback& progress);

}  // namespace quenbar::audio::spectrum
