/*
 * Measures the average spectrum of a recording and reports it relative to its own mean power. The
 * number of frames fixes where the analysis windows lie; each window of each channel is tapered,
 * transformed and added to one power sum, which is averaged at the end and condensed into display
 * bins and named bands. Samples arrive either in pieces, of which only the part still needed is
 * held, or as one whole block, and both ways run the same window loop. Finishing comes last and
 * only once, because it turns the sums into means in place.
 */
#include "core/audio/spectrum/spectrum_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/audio/fft/real_fft.hpp"
#include "core/audio/numeric/rounding.hpp"
#include "core/audio/numeric/sample_clamp.hpp"

namespace quenbar::audio::spectrum {
namespace {

constexpr std::uint64_t window_length = spectrum_fft_size;
constexpr std::uint64_t min_window_hop = window_length / 2;
constexpr std::size_t last_power_bin = spectrum_power_bins - 1;

// The FFT bin nearest a frequency, halves away from zero.
std::size_t bin_index(double frequency, std::uint32_t sample_rate) {
  const double index = std::round(frequency * static_cast<double>(spectrum_fft_size) /
                                  static_cast<double>(sample_rate));
  // The limit is applied before the conversion, since a double too large for the integer type has
  // no defined result. Frequencies past the last bin therefore read the last bin.
  return index <= 0.0
             ? 0
             : static_cast<std::size_t>(std::fmin(index, static_cast<double>(last_power_bin)));
}

// Both ends are included, and first must not exceed last: with last one below first the count
// would be 0.
double mean_power(std::span<const double> power, std::size_t first, std::size_t last) {
  double sum = 0.0;
  for (std::size_t k = first; k <= last; ++k) {
    sum += power[k];
  }
  return sum / static_cast<double>(last - first + 1);
}

double relative_db(double power, double reference_power) {
  // The floors keep the logarithm away from 0. Half the reference power gives -3.01 dB, and a
  // hundred-millionth of it would give -80 but is held at -72.
  const double ratio = std::fmax(std::fmax(power, 1e-20) / reference_power, 1e-20);
  return numeric::round_to_hundredth(std::clamp(10.0 * std::log10(ratio), -72.0, 30.0));
}

std::vector<float> hann_window() {
  std::vector<float> window(window_length);
  for (std::size_t i = 0; i < window_length; ++i) {
    // The angle goes from 0 to a full turn at index 4095, so the taper starts and ends near 0 and
    // peaks near 1 in the middle.
    const float theta = (static_cast<float>(i) * 6.2831855F) / 4095.0F;
    window[i] = 0.5F - 0.5F * std::cos(theta);
  }
  return window;
}

}  // namespace

std::vector<std::uint64_t> analysis_window_starts(std::uint64_t frames_per_channel) {
  // With less than half a window beyond the first one, a single window at 0 is used; for shorter
  // audio its missing tail is filled with zeros.
  if (frames_per_channel <= window_length || frames_per_channel - window_length < min_window_hop) {
    return {0};
  }
  const std::uint64_t span = frames_per_channel - window_length;
  // For audio of 2.5 window lengths the span is 1.5 lengths, or three hops, which gives four
  // windows if the maximum allows. When the maximum cuts the count, the windows move further apart
  // instead of stopping early.
  const std::uint64_t count =
      std::min<std::uint64_t>(span / min_window_hop, max_analysis_windows - 1) + 1;
  std::vector<std::uint64_t> starts;
  starts.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    // The last start equals the span, so the last window ends exactly on the last frame.
    starts.push_back(i * span / (count - 1));
  }
  return starts;
}

void prepare_fft_buffer(const pcm::PcmAudio& audio, std::uint64_t start_frame,
                        std::uint16_t channel, std::span<const float> window,
                        std::span<float> buffer, double& sum_of_squares,
                        std::uint64_t& sample_count) {
  // Without channels there are no frames, and the buffer comes out as zeros.
  const std::uint64_t frames = audio.channels == 0 ? 0 : audio.samples.size() / audio.channels;
  prepare_fft_buffer(audio.samples.data(), audio.channels, 0, frames, start_frame, channel, window,
                     buffer, sum_of_squares, sample_count);
}

// samples begins at frame first_frame of the recording, so start_frame must not lie before it, or
// the unsigned difference would wrap. The sum and the count are added to, not reset, so one pair
// can gather a whole analysis.
void prepare_fft_buffer(const float* samples, std::uint16_t channels, std::uint64_t first_frame,
                        std::uint64_t frames, std::uint64_t start_frame, std::uint16_t channel,
                        std::span<const float> window, std::span<float> buffer,
                        double& sum_of_squares, std::uint64_t& sample_count) {
  const std::uint64_t end = first_frame + frames;
  for (std::size_t k = 0; k < window_length; ++k) {
    const std::uint64_t frame = start_frame + k;
    if (frame < end) {
      const float sample = numeric::clamp_unit(samples[(frame - first_frame) * channels + channel]);
      buffer[k] = sample * window[k];
      // The energy is taken before the taper, so the level describes the signal itself. Zeros
      // filled in past the end are not counted.
      const auto wide = static_cast<double>(sample);
      sum_of_squares += wide * wide;
      ++sample_count;
    } else {
      buffer[k] = 0.0F;
    }
  }
}

std::vector<SpectrumBin> build_display_bins(std::span<const double> power,
                                            std::uint32_t sample_rate, double reference_power,
                                            double max_frequency) {
  const double low = std::log(20.0);
  const double high = std::log(max_frequency);
  std::vector<SpectrumBin> bins;
  bins.reserve(display_bin_count);
  for (std::size_t i = 0; i < display_bin_count; ++i) {
    // Edges are evenly spaced in the logarithm of frequency, from 20 Hz up to max_frequency, so
    // each bin spans the same ratio.
    const double lower_edge = std::exp(
        low + (static_cast<double>(i) / static_cast<double>(display_bin_count)) * (high - low));
    const double upper_edge = std::exp(
        low + (static_cast<double>(i + 1) / static_cast<double>(display_bin_count)) * (high - low));
    // The geometric mean is the middle on a logarithmic scale: edges of 100 and 121 Hz give 110.
    const double centre = std::sqrt(lower_edge * upper_edge);
    // Bin 0 (DC) never enters a display bin.
    const std::size_t first = std::max<std::size_t>(bin_index(lower_edge, sample_rate), 1);
    // This edge is also the next bin's lower edge, so neighbours share an FFT bin there.
    const std::size_t last = bin_index(upper_edge, sample_rate);
    const double value =
        last >= first ? mean_power(power, first, last) : power[bin_index(centre, sample_rate)];
    bins.push_back({numeric::round_to_hundredth(centre), relative_db(value, reference_power)});
  }
  return bins;
}

std::vector<SpectrumBand> build_spectrum_bands(std::span<const double> power,
                                               std::uint32_t sample_rate, double reference_power,
                                               double max_frequency) {
  std::vector<SpectrumBand> bands;
  bands.reserve(spectrum_bands.size());
  for (const BandEdges& edges : spectrum_bands) {
    SpectrumBand band{std::string(edges.id), edges.from_hz, std::fmin(edges.to_hz, max_frequency),
                      std::nullopt};
    // At a rate of 16000 Hz the limit is 8000, so a band from 10000 Hz would end below its start.
    // Such a band stays in the list without a level, which keeps the number of bands constant.
    if (band.end_hz > edges.from_hz) {
      const std::size_t first = std::max<std::size_t>(bin_index(edges.from_hz, sample_rate), 1);
      const std::size_t last = bin_index(band.end_hz, sample_rate);
      if (last >= first) {
        band.relative_db = relative_db(mean_power(power, first, last), reference_power);
      }
    }
    bands.push_back(std::move(band));
  }
  return bands;
}

LongTermSpectrum::LongTermSpectrum(std::uint32_t sample_rate, std::uint16_t channels,
                                   std::uint64_t frames, CancelTest cancelled,
                                   ProgressCallback progress)
    : sample_rate_(sample_rate),
      channels_(channels),
      frames_(frames),
      max_frequency_(std::fmin(static_cast<double>(sample_rate) / 2.0, 20000.0)),
      cancelled_(std::move(cancelled)),
      progress_(std::move(progress)) {
  // The limit must lie above 20 Hz, where the display range starts. The negated comparison also
  // rejects a value that is not a number.
  if (channels == 0 || frames == 0 || sample_rate == 0 || !(max_frequency_ > 20.0)) {
    throw SpectrumError(SpectrumErrorKind::InvalidAudio);
  }
  starts_ = analysis_window_starts(frames);
  window_ = hann_window();
  input_.resize(window_length);
  output_.resize(spectrum_power_bins);
  power_.assign(spectrum_power_bins, 0.0);
  fft_ = std::make_unique<fft::RealFft>(window_length);
  // This is both the end of the progress scale and the divisor of the power sums.
  total_ffts_ = std::max<std::uint64_t>(starts_.size() * channels, 1);
  if (progress_) {
    progress_(0.0);
  }
}

void LongTermSpectrum::push(std::span<const float> samples) {
  // Counted before anything is turned away, so a stream longer than announced can still be noticed
  // by its count.
  seen_samples_ += samples.size();
  const std::uint64_t wanted_end = frames_ * channels_;
  const std::uint64_t held_end = pending_first_ * channels_ + pending_.size();
  // Samples past the announced length, or arriving after the last window is done, are not stored.
  if (held_end >= wanted_end || next_window_ == starts_.size()) {
    return;
  }
  const std::size_t take =
      static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), wanted_end - held_end));
  pending_.insert(pending_.end(), samples.begin(),
                  samples.begin() + static_cast<std::ptrdiff_t>(take));
  // A piece may end inside a frame. Five stereo samples make two whole frames, and the fifth stays
  // in pending_ until its partner arrives.
  const std::uint64_t held_frames = pending_.size() / channels_;
  analyse_windows(pending_.data(), pending_first_, held_frames, false);
  // Only frames from the next window's start on are needed again.
  const std::uint64_t keep_from =
      next_window_ == starts_.size()
          ? pending_first_ + held_frames
          : std::clamp(starts_[next_window_], pending_first_, pending_first_ + held_frames);
  // With 10000 stereo frames held from frame 0 and the next window at 8000, 8000 frames or 16000
  // samples go. If that window lies beyond what is held, only the whole frames held are dropped
  // and the position moves up to their end.
  const std::size_t drop = static_cast<std::size_t>(keep_from - pending_first_) * channels_;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(drop));
  pending_first_ = keep_from;
}

void LongTermSpectrum::push_whole(std::span<const float> samples) {
  seen_samples_ += samples.size();
  // Works on the caller's samples without copying them. As the windows are run to the last one,
  // finishing finds none left to do.
  analyse_windows(samples.data(), 0, std::min<std::uint64_t>(samples.size() / channels_, frames_),
                  true);
}

void LongTermSpectrum::analyse_windows(const float* samples, std::uint64_t first_frame,
                                       std::uint64_t frames, bool at_end) {
  for (; next_window_ < starts_.size(); ++next_window_) {
    const std::uint64_t start = starts_[next_window_];
    // While more samples may come, a window waits until it is held in full; next_window_ remembers
    // where to resume. At the end it runs anyway, with zeros for what is missing.
    if (!at_end && start + window_length > first_frame + frames) {
      return;
    }
    for (std::uint16_t channel = 0; channel < channels_; ++channel) {
      if (cancelled_ && cancelled_()) {
        throw SpectrumError(SpectrumErrorKind::Cancelled);
      }
      prepare_fft_buffer(samples, channels_, first_frame, frames, start, channel, window_, input_,
                         sum_of_squares_, sample_count_);
      fft_->forward(input_, output_);
      for (std::size_t k = 0; k < spectrum_power_bins; ++k) {
        const float re = output_[k].real();
        const float im = output_[k].imag();
        // Windows and channels share one sum, kept in double so that small powers are not lost
        // beside a large total.
        power_[k] += static_cast<double>(re * re + im * im);
      }
      ++done_;
      if (progress_ && (done_ == total_ffts_ || done_ % 8 == 0)) {
        progress_(static_cast<double>(done_) / static_cast<double>(total_ffts_));
      }
    }
  }
}

SpectrumSnapshot LongTermSpectrum::finish() {
  // Runs the windows still waiting, which happens when fewer samples came than announced.
  analyse_windows(pending_.data(), pending_first_, pending_.size() / channels_, true);
  for (double& value : power_) {
    value /= static_cast<double>(total_ffts_);
  }

  const std::size_t reference_first = bin_index(20.0, sample_rate_);
  const std::size_t reference_last = bin_index(max_frequency_, sample_rate_);
  // Levels are relative to the mean power between 20 Hz and the upper limit, so two recordings
  // that differ only in loudness give nearly the same curve.
  const double reference_power =
      mean_power(power_, reference_first, std::max(reference_first, reference_last));
  // A reference near 0 would turn the ratios into noise, so such audio is reported as silent.
  if (!std::isfinite(reference_power) || !(reference_power > 1e-20)) {
    throw SpectrumError(SpectrumErrorKind::Silent);
  }

  SpectrumSnapshot snapshot;
  snapshot.sample_rate = sample_rate_;
  const double mean_square =
      sum_of_squares_ / static_cast<double>(std::max<std::uint64_t>(sample_count_, 1));
  // A mean square of 0.01 gives -20, and the floor stops the level at -200.
  snapshot.level_dbfs =
      numeric::round_to_hundredth(10.0 * std::log10(std::fmax(mean_square, 1e-20)));
  snapshot.bins = build_display_bins(power_, sample_rate_, reference_power, max_frequency_);
  snapshot.bands = build_spectrum_bands(power_, sample_rate_, reference_power, max_frequency_);
  // Overlapping windows would count frames twice, so the total is capped at the real length: four
  // windows over 2.5 window lengths count as 2.5, not 4. Windows spread far apart count only what
  // they cover.
  const std::uint64_t analysed_frames =
      frames_ < window_length ? frames_
                              : std::min<std::uint64_t>(frames_, window_length * starts_.size());
  snapshot.analyzed_seconds = numeric::round_to_hundredth(static_cast<double>(analysed_frames) /
                                                          static_cast<double>(sample_rate_));
  return snapshot;
}

SpectrumSnapshot analyze_pcm_spectrum(const pcm::PcmAudio& audio, const CancelTest& cancelled,
                                      const ProgressCallback& progress) {
  LongTermSpectrum spectrum(audio.sample_rate, audio.channels, audio.frame_count(), cancelled,
                            progress);
  spectrum.push_whole(audio.samples);
  return spectrum.finish();
}

}  // namespace quenbar::audio::spectrum
