#include "core/audio/spectrum/compare_spectrum_files.hpp"

#include <algorithm>
#include <utility>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/spectrum_comparison.hpp"

namespace quenbar::audio::spectrum {
namespace {

SpectrumSnapshot analyse_side(std::string_view path, double progress_start,
                              const std::atomic<bool>& cancel, const ProgressCallback& progress) {
  SpectrumSnapshot snapshot;
  {
    // Only one decoded file is held at a time: it goes out of scope here.
    pcm::PcmAudio audio;
    try {
      audio = pcm::load_pcm_audio(path, [&] { return cancel.load(std::memory_order_relaxed); });
    } catch (const pcm::PcmDecodeCancelled&) {
      throw SpectrumError(SpectrumErrorKind::Cancelled);
    }
    if (cancel.load(std::memory_order_relaxed)) {
      throw SpectrumError(SpectrumErrorKind::Cancelled);
    }
    progress(progress_start);
    snapshot = analyze_pcm_spectrum(
        audio, [&] { return cancel.load(std::memory_order_relaxed); },
        [&](double fraction) { progress(std::min(progress_start + 0.4 * fraction, 1.0)); });
  }
  return snapshot;
}

}  // namespace

SpectrumComparisonResult compare_spectrum_files(std::string_view a_path, std::string_view b_path,
                                                const std::atomic<bool>& cancel,
                                                const ProgressCallback& progress) {
  const ProgressCallback report = progress ? progress : [](double) {};
  report(0.0);
  SpectrumSnapshot a = analyse_side(a_path, 0.05, cancel, report);
  report(0.5);
  SpectrumSnapshot b = analyse_side(b_path, 0.55, cancel, report);
  report(1.0);
  return build_spectrum_comparison(std::move(a), std::move(b));
}

}  // namespace quenbar::audio::spectrum
