#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/audio/analysis/analysis_error.hpp"
#include "core/audio/metrics/audio_analysis_result.hpp"

namespace quenbar::audio::analysis {

// Set from another thread to stop the analysis at its next test.
using CancelFlag = std::atomic<bool>;
// Receives the fraction done, 0 to 1. Called from the analysing thread.
using ProgressCallback = std::function<void(double)>;

// The path converted to text, trimmed; throws AnalysisError EmptyPath when empty.
std::string normalize_path(std::string_view path);

// Reads the audio file at path and measures every frame. Reports 0 once the path checks
// pass, the readers' progress, then 1 on success. Throws AnalysisError (Cancelled when the
// flag was set while samples were read).
metrics::AudioAnalysisResult analyze_audio_file(std::string_view path, const CancelFlag& cancel,
                                                const ProgressCallback& progress);

}  // namespace quenbar::audio::analysis
