#include "core/audio/spectrum/compare_spectrum_files.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/spectrum_comparison.hpp"

namespace quenbar::audio::spectrum {
namespace {

// The side's spectrum from the whole decoded file, for a stream whose length was not known
// before decoding. Only one decoded file is held at a time.
SpectrumSnapshot analyse_whole(const pcm::PcmAudio& audio, double progress_start,
                               const std::atomic<bool>& cancel, const ProgressCallback& progress) {
  if (cancel.load(std::memory_order_relaxed)) {
    throw SpectrumError(SpectrumErrorKind::Cancelled);
  }
  progress(progress_start);
  return analyze_pcm_spectrum(
      audio, [&] { return cancel.load(std::memory_order_relaxed); },
      [&](double fraction) { progress(std::min(progress_start + 0.4 * fraction, 1.0)); });
}

// The spectrum is taken while the file decodes when its length is known from the start;
// otherwise the decoded file is held and analysed whole. Either way the answer is the same.
SpectrumSnapshot analyse_side(std::string_view path, double progress_start,
                              const std::atomic<bool>& cancel, const ProgressCallback& progress) {
  const auto cancelled = [&] { return cancel.load(std::memory_order_relaxed); };
  double reported = 0.0;
  const ProgressCallback side_progress = [&](double value) {
    reported = std::max(reported, value);
    progress(value);
  };
  std::optional<LongTermSpectrum> streamed;
  std::optional<std::uint64_t> announced_frames;
  pcm::PcmAudio whole;
  try {
    pcm::stream_pcm_audio(
        path,
        [&](const pcm::PcmShape& shape) {
          whole.sample_rate = shape.sample_rate;
          whole.channels = shape.channels;
          if (!shape.frames) {
            return;
          }
          announced_frames = shape.frames;
          if (cancelled()) {
            throw SpectrumError(SpectrumErrorKind::Cancelled);
          }
          side_progress(progress_start);
          streamed.emplace(shape.sample_rate, shape.channels, *shape.frames, cancelled,
                           [&](double fraction) {
                             side_progress(std::min(progress_start + 0.4 * fraction, 1.0));
                           });
        },
        [&](std::span<const float> samples) {
          if (streamed) {
            streamed->push(samples);
          } else {
            whole.samples.insert(whole.samples.end(), samples.begin(), samples.end());
          }
        },
        cancelled);
  } catch (const pcm::PcmDecodeCancelled&) {
    throw SpectrumError(SpectrumErrorKind::Cancelled);
  }
  if (!announced_frames) {
    return analyse_whole(whole, progress_start, cancel, side_progress);
  }
  if (streamed->frames_seen() == *announced_frames) {
    return streamed->finish();
  }
  // The decoder gave another length than it announced: the windows were placed wrongly, so
  // the file is decoded again whole. Progress already reported is not repeated.
  streamed.reset();
  const double floor = reported;
  pcm::PcmAudio audio;
  try {
    audio = pcm::load_pcm_audio(path, cancelled);
  } catch (const pcm::PcmDecodeCancelled&) {
    throw SpectrumError(SpectrumErrorKind::Cancelled);
  }
  return analyse_whole(audio, progress_start, cancel, [&](double value) {
    if (value > floor) {
      progress(value);
    }
  });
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
