#include "core/audio/spectrum/spectrum_analysis.hpp"

#include <algorithm>
#include <cmath>

#include "core/audio/fft/real_fft.hpp"

namespace quenbar::audio::spectrum {
namespace {

constexpr std::uint64_t window_length = spectrum_fft_size;
constexpr std::uint64_t min_window_hop = window_length / 2;
constexpr std::size_t last_power_bin = spectrum_power_bins - 1;

double round_hundredth(double value) {
  return std::round(value * 100.0) / 100.0;
}

// The FFT bin nearest a frequency, halves away from zero.
std::size_t bin_index(double frequency, std::uint32_t sample_rate) {
  const double index = std::round(frequency * static_cast<double>(spectrum_fft_size) /
                                  static_cast<double>(sample_rate));
  return index <= 0.0
             ? 0
             : static_cast<std::size_t>(std::fmin(index, static_cast<double>(last_power_bin)));
}

double mean_power(std::span<const double> power, std::size_t first, std::size_t last) {
  double sum = 0.0;
  for (std::size_t k = first; k <= last; ++k) {
    sum += power[k];
  }
  return sum / static_cast<double>(last - first + 1);
}

double relative_db(double power, double reference_power) {
  const double ratio = std::fmax(std::fmax(power, 1e-20) / reference_power, 1e-20);
  return round_hundredth(std::clamp(10.0 * std::log10(ratio), -72.0, 30.0));
}

std::vector<float> hann_window() {
  std::vector<float> window(window_length);
  for (std::size_t i = 0; i < window_length; ++i) {
    const float theta = (static_cast<float>(i) * 6.2831855F) / 4095.0F;
    window[i] = 0.5F - 0.5F * std::cos(theta);
  }
  return window;
}

}  // namespace

std::vector<std::uint64_t> analysis_window_starts(std::uint64_t frames_per_channel) {
  if (frames_per_channel <= window_length || frames_per_channel - window_length < min_window_hop) {
    return {0};
  }
  const std::uint64_t span = frames_per_channel - window_length;
  const std::uint64_t count =
      std::min<std::uint64_t>(span / min_window_hop, max_analysis_windows - 1) + 1;
  std::vector<std::uint64_t> starts;
  starts.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    starts.push_back(i * span / (count - 1));
  }
  return starts;
}

void prepare_fft_buffer(const pcm::PcmAudio& audio, std::uint64_t start_frame,
                        std::uint16_t channel, std::span<const float> window,
                        std::span<float> buffer, double& sum_of_squares,
                        std::uint64_t& sample_count) {
  const std::uint64_t channels = audio.channels;
  const std::uint64_t frames = channels == 0 ? 0 : audio.samples.size() / channels;
  for (std::size_t k = 0; k < window_length; ++k) {
    const std::uint64_t frame = start_frame + k;
    if (frame < frames) {
      const float sample = std::clamp(audio.samples[frame * channels + channel], -1.0F, 1.0F);
      buffer[k] = sample * window[k];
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
    const double lower_edge = std::exp(
        low + (static_cast<double>(i) / static_cast<double>(display_bin_count)) * (high - low));
    const double upper_edge = std::exp(
        low + (static_cast<double>(i + 1) / static_cast<double>(display_bin_count)) * (high - low));
    const double centre = std::sqrt(lower_edge * upper_edge);
    // Bin 0 (DC) never enters a display bin.
    const std::size_t first = std::max<std::size_t>(bin_index(lower_edge, sample_rate), 1);
    const std::size_t last = bin_index(upper_edge, sample_rate);
    const double value =
        last >= first ? mean_power(power, first, last) : power[bin_index(centre, sample_rate)];
    bins.push_back({round_hundredth(centre), relative_db(value, reference_power)});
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

SpectrumSnapshot analyze_pcm_spectrum(const pcm::PcmAudio& audio, const CancelTest& cancelled,
                                      const ProgressCallback& progress) {
  const std::uint16_t channels = audio.channels;
  const std::uint32_t sample_rate = audio.sample_rate;
  const double max_frequency = std::fmin(static_cast<double>(sample_rate) / 2.0, 20000.0);
  if (channels == 0 || audio.samples.size() < channels || sample_rate == 0 ||
      !(max_frequency > 20.0)) {
    throw SpectrumError(SpectrumErrorKind::InvalidAudio);
  }
  const std::uint64_t frames = audio.samples.size() / channels;
  const std::vector<std::uint64_t> starts = analysis_window_starts(frames);

  const std::vector<float> window = hann_window();
  std::vector<float> input(window_length);
  std::vector<std::complex<float>> output(spectrum_power_bins);
  std::vector<double> power(spectrum_power_bins, 0.0);
  double sum_of_squares = 0.0;
  std::uint64_t sample_count = 0;
  const fft::RealFft fft(window_length);

  if (progress) {
    progress(0.0);
  }
  const std::uint64_t total_ffts = std::max<std::uint64_t>(starts.size() * channels, 1);
  std::uint64_t done = 0;
  for (const std::uint64_t start : starts) {
    for (std::uint16_t channel = 0; channel < channels; ++channel) {
      if (cancelled && cancelled()) {
        throw SpectrumError(SpectrumErrorKind::Cancelled);
      }
      prepare_fft_buffer(audio, start, channel, window, input, sum_of_squares, sample_count);
      fft.forward(input, output);
      for (std::size_t k = 0; k < spectrum_power_bins; ++k) {
        const float re = output[k].real();
        const float im = output[k].imag();
        power[k] += static_cast<double>(re * re + im * im);
      }
      ++done;
      if (progress && (done == total_ffts || done % 8 == 0)) {
        progress(static_cast<double>(done) / static_cast<double>(total_ffts));
      }
    }
  }
  for (double& value : power) {
    value /= static_cast<double>(total_ffts);
  }

  const std::size_t reference_first = bin_index(20.0, sample_rate);
  const std::size_t reference_last = bin_index(max_frequency, sample_rate);
  const double reference_power =
      mean_power(power, reference_first, std::max(reference_first, reference_last));
  if (!std::isfinite(reference_power) || !(reference_power > 1e-20)) {
    throw SpectrumError(SpectrumErrorKind::Silent);
  }

  SpectrumSnapshot snapshot;
  snapshot.sample_rate = sample_rate;
  const double mean_square =
      sum_of_squares / static_cast<double>(std::max<std::uint64_t>(sample_count, 1));
  snapshot.level_dbfs = round_hundredth(10.0 * std::log10(std::fmax(mean_square, 1e-20)));
  snapshot.bins = build_display_bins(power, sample_rate, reference_power, max_frequency);
  snapshot.bands = build_spectrum_bands(power, sample_rate, reference_power, max_frequency);
  const std::uint64_t analysed_frames =
      frames < window_length ? frames
                             : std::min<std::uint64_t>(frames, window_length * starts.size());
  snapshot.analyzed_seconds =
      round_hundredth(static_cast<double>(analysed_frames) / static_cast<double>(sample_rate));
  return snapshot;
}

}  // namespace quenbar::audio::spectrum
