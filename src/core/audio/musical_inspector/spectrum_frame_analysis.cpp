#include "core/audio/musical_inspector/spectrum_frame_analysis.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/audio/musical_inspector/frequency_bands.hpp"
#include "core/audio/musical_inspector/sustained_peaks.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr std::size_t lanes = 8;

// The spectrum's envelope around a bin is the mean magnitude of this many bins
// on either side; a peak must stand this many times above it, and above this
// share of the frame's loudest bin.
constexpr std::size_t envelope_reach = 8;
constexpr double peak_ratio = 2.0;
constexpr float peak_floor = 1e-3F;
// A partial lies within 35 cents of its place.
const double partial_low = std::exp2(-35.0 / 1200.0);
const double partial_high = std::exp2(35.0 / 1200.0);
// Gain before the pulse bands' logarithm: full scale is about 0.25 a bin.
constexpr float pulse_gain = 100.0F;

double peak_weight(float magnitude) {
  return std::sqrt(static_cast<double>(magnitude));
}

// magnitudes[k] = |bins[k]| / scale for k in [first, end): the hypotenuse in
// double precision, rounded once to float, as hypotf gives it. Two bins at a
// time where the processor has the lanes; the same operations either way.
void compute_magnitudes(const std::complex<float>* bins, std::size_t first, std::size_t end,
                        float scale, float* magnitudes) {
  std::size_t k = first;
#if defined(__SSE2__)
  const __m128 scales = _mm_set1_ps(scale);
  for (; k + 2 <= end; k += 2) {
    // re and im of bins k and k + 1.
    const __m128 pair = _mm_loadu_ps(reinterpret_cast<const float*>(bins + k));
    __m128d first_bin = _mm_cvtps_pd(pair);
    __m128d second_bin = _mm_cvtps_pd(_mm_movehl_ps(pair, pair));
    first_bin = _mm_mul_pd(first_bin, first_bin);
    second_bin = _mm_mul_pd(second_bin, second_bin);
    const __m128d squares =
        _mm_add_pd(_mm_unpacklo_pd(first_bin, second_bin), _mm_unpackhi_pd(first_bin, second_bin));
    const __m128 values = _mm_div_ps(_mm_cvtpd_ps(_mm_sqrt_pd(squares)), scales);
    _mm_storel_pi(reinterpret_cast<__m64*>(magnitudes + k), values);
  }
#endif
  for (; k < end; ++k) {
    const auto re = static_cast<double>(bins[k].real());
    const auto im = static_cast<double>(bins[k].imag());
    magnitudes[k] = static_cast<float>(std::sqrt(re * re + im * im)) / scale;
  }
}

// Per lane (sample index modulo `lanes`), the sum of the squared samples in
// double precision and the largest magnitude; the lanes are combined by the
// caller. The lanes stay in registers where the processor has them.
void lane_levels(const float* samples, std::size_t n, std::array<double, lanes>& square_sums,
                 std::array<float, lanes>& peaks) {
  std::size_t i = 0;
#if defined(__SSE2__)
  static_assert(lanes == 8);
  __m128d sums[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
  __m128 highest[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
  const __m128 sign = _mm_set1_ps(-0.0F);
  for (; i + lanes <= n; i += lanes) {
    for (std::size_t half = 0; half < 2; ++half) {
      const __m128 x = _mm_loadu_ps(samples + i + 4 * half);
      const __m128d low = _mm_cvtps_pd(x);
      const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(x, x));
      sums[2 * half] = _mm_add_pd(sums[2 * half], _mm_mul_pd(low, low));
      sums[2 * half + 1] = _mm_add_pd(sums[2 * half + 1], _mm_mul_pd(high, high));
      // max(|x|, peak) is "peak < |x| ? |x| : peak", as std::max(peak, |x|).
      highest[half] = _mm_max_ps(_mm_andnot_ps(sign, x), highest[half]);
    }
  }
  for (std::size_t pair = 0; pair < 4; ++pair) {
    _mm_storeu_pd(square_sums.data() + 2 * pair, sums[pair]);
  }
  _mm_storeu_ps(peaks.data(), highest[0]);
  _mm_storeu_ps(peaks.data() + 4, highest[1]);
#endif
  for (; i < n; i += lanes) {
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      const auto sample = static_cast<double>(samples[i + lane]);
      square_sums[lane] += sample * sample;
      peaks[lane] = std::max(peaks[lane], std::abs(samples[i + lane]));
    }
  }
}

// The chroma weight of each bin in [first, end): the square root of its
// magnitude in double precision, or 0 where the magnitude is not positive
// (adding that 0 to a sum of positive weights changes nothing).
void chroma_weights(const float* magnitudes, std::size_t first, std::size_t end, double* weights) {
  std::size_t k = first;
#if defined(__SSE2__)
  for (; k + 2 <= end; k += 2) {
    const __m128 pair =
        _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(magnitudes + k));
    const __m128d values = _mm_cvtps_pd(pair);
    const __m128d positive = _mm_cmpgt_pd(values, _mm_setzero_pd());
    _mm_storeu_pd(weights + (k - first), _mm_and_pd(positive, _mm_sqrt_pd(values)));
  }
#endif
  for (; k < end; ++k) {
    weights[k - first] = magnitudes[k] > 0.0F ? std::sqrt(static_cast<double>(magnitudes[k])) : 0.0;
  }
}

void apply_window(const float* __restrict samples, const float* __restrict window,
                  float* __restrict out, std::size_t n) {
  for (std::size_t i = 0; i < n; i += lanes) {
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      out[i + lane] = samples[i + lane] * window[i + lane];
    }
  }
}

}  // namespace

SpectrumFrameAnalysis::Scratch::Scratch(std::size_t fft_size)
    : fft(fft_size),
      windowed(fft_size),
      bins(fft_size / 2 + 1),
      magnitudes(fft_size / 2 + 1, 0.0F) {
  peaks.reserve(fft_size / 4);
}

SpectrumFrameAnalysis::SpectrumFrameAnalysis(std::uint32_t sample_rate, std::size_t fft_size)
    : fft_size_(fft_size), window_(fft_size) {
  const auto last = static_cast<float>(fft_size_ - 1);
  for (std::size_t i = 0; i < fft_size_; ++i) {
    window_[i] = 0.5F - 0.5F * std::cos(6.2831855F * static_cast<float>(i) / last);
  }

  bin_width_ = static_cast<double>(sample_rate) / static_cast<double>(fft_size_);
  for (std::size_t k = 1; k <= fft_size_ / 2; ++k) {
    const double frequency = static_cast<double>(k) * bin_width_;
    if (in_flux_band(frequency)) {
      flux_first_ = flux_end_ == 0 ? k : flux_first_;
      flux_end_ = k + 1;
    }
    if (chroma_pitch_class(frequency)) {
      chroma_first_ = chroma_end_ == 0 ? k : chroma_first_;
      chroma_end_ = k + 1;
    }
  }
  // Bands follow each other, so each is a run of bins; a band too narrow to
  // hold a bin is empty.
  pulse_band_first_.fill(flux_end_);
  for (std::size_t k = flux_end_; k-- > flux_first_;) {
    const double octaves = std::log2(static_cast<double>(k) * bin_width_ / 40.0);
    const auto band =
        std::min(static_cast<std::size_t>(
                     std::fmax(octaves * static_cast<double>(pulse_bands) / std::log2(200.0), 0.0)),
                 pulse_bands - 1);
    for (std::size_t b = 0; b <= band; ++b) {
      pulse_band_first_[b] = std::min(pulse_band_first_[b], k);
    }
  }
  pulse_band_first_[pulse_bands] = flux_end_;
}

SpectrumFrameFeatures SpectrumFrameAnalysis::make_features() const {
  SpectrumFrameFeatures features;
  features.log_magnitudes.assign(flux_bins(), 0.0F);
  features.low_peaks.reserve(fft_size_ / 16);
  return features;
}

void SpectrumFrameAnalysis::analyse(const float* samples, Scratch& scratch,
                                    SpectrumFrameFeatures& features) const {
  const std::size_t n = fft_size_;

  // The loops over the N samples run in blocks of eight independent lanes
  // (N is a power of two of at least 2048), so they vectorise.
  std::array<double, lanes> square_sums{};
  std::array<float, lanes> peaks{};
  lane_levels(samples, n, square_sums, peaks);
  double square_sum = 0.0;
  float peak = 0.0F;
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    square_sum += square_sums[lane];
    peak = std::max(peak, peaks[lane]);
  }
  features.energy = square_sum / static_cast<double>(n);
  features.peak = peak;

  apply_window(samples, window_.data(), scratch.windowed.data(), n);
  scratch.fft.forward(scratch.windowed, scratch.bins);

  // Magnitudes divided by N; the hypotenuse is taken in double precision and
  // rounded once, which is exactly what the C library's hypotf does.
  float* magnitudes = scratch.magnitudes.data();
  compute_magnitudes(scratch.bins.data(), 1, std::max(flux_end_, chroma_end_),
                     static_cast<float>(n), magnitudes);

  // Spectral flux compares the compressed magnitudes of the flux band only,
  // so only they are computed and kept.
  float* log_magnitudes = features.log_magnitudes.data();
  for (std::size_t k = flux_first_; k < flux_end_; ++k) {
    log_magnitudes[k - flux_first_] = std::log(1.0F + magnitudes[k]);
  }

  // The pulse bands' levels, each compressed on its own.
  for (std::size_t band = 0; band < pulse_bands; ++band) {
    float sum = 0.0F;
    for (std::size_t k = pulse_band_first_[band]; k < pulse_band_first_[band + 1]; ++k) {
      sum += magnitudes[k];
    }
    features.pulse_levels[band] = std::log(1.0F + pulse_gain * sum);
  }

  features.chroma_total = chroma_total_weight(magnitudes);
  features.chroma = peak_chroma(magnitudes, scratch.peaks, features.low_peaks);
}

double SpectrumFrameAnalysis::chroma_total_weight(const float* magnitudes) const {
  double total = 0.0;
  constexpr std::size_t stretch = 128;
  std::array<double, stretch> weights;
  for (std::size_t start = chroma_first_; start < chroma_end_; start += stretch) {
    const std::size_t end = std::min(start + stretch, chroma_end_);
    chroma_weights(magnitudes, start, end, weights.data());
    for (std::size_t k = start; k < end; ++k) {
      total += weights[k - start];
    }
  }
  return total;
}

std::array<double, 12> SpectrumFrameAnalysis::peak_chroma(
    const float* magnitudes, std::vector<std::pair<double, double>>& peaks,
    std::vector<std::pair<double, double>>& low_peaks) const {
  std::array<double, 12> chroma{};
  low_peaks.clear();
  // Every peak needs a bin on either side.
  const std::size_t last_bin = fft_size_ / 2;
  const std::size_t first = std::max<std::size_t>(chroma_first_, 2);
  const std::size_t end = std::min(chroma_end_, last_bin);
  if (first >= end) {
    return chroma;
  }
  float loudest = 0.0F;
  for (std::size_t k = first; k < end; ++k) {
    loudest = std::max(loudest, magnitudes[k]);
  }
  if (!(loudest > 0.0F)) {
    return chroma;
  }

  // A peak is a note (or a partial) where it stands well above the spectrum
  // around it; broadband sound rarely does. Its frequency is interpolated
  // between the bins, which a 4096-point spectrum needs to name bass notes.
  peaks.clear();
  // The envelope's window [low, high] of bins, clamped to the spectrum.
  std::size_t low = first > envelope_reach ? first - envelope_reach : 1;
  std::size_t high = std::min(first + envelope_reach, last_bin);
  double window_sum = 0.0;
  for (std::size_t j = low; j <= high; ++j) {
    window_sum += static_cast<double>(magnitudes[j]);
  }
  const float floor = loudest * peak_floor;
  for (std::size_t k = first; k < end; ++k) {
    if (k + envelope_reach <= last_bin && k + envelope_reach > high) {
      high = k + envelope_reach;
      window_sum += static_cast<double>(magnitudes[high]);
    }
    if (k > envelope_reach + low) {
      window_sum -= static_cast<double>(magnitudes[low]);
      ++low;
    }
    const float m = magnitudes[k];
    if (!(m > magnitudes[k - 1] && m >= magnitudes[k + 1] && m > floor)) {
      continue;
    }
    // m above peak_ratio times the window's mean, without dividing.
    if (!(static_cast<double>(m) * static_cast<double>(high - low + 1) > peak_ratio * window_sum)) {
      continue;
    }
    const double left = std::log(static_cast<double>(std::fmax(magnitudes[k - 1], 1e-30F)));
    const double centre = std::log(static_cast<double>(m));
    const double right = std::log(static_cast<double>(std::fmax(magnitudes[k + 1], 1e-30F)));
    const double curvature = left - 2.0 * centre + right;
    const double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    peaks.emplace_back((static_cast<double>(k) + offset) * bin_width_, peak_weight(m));
  }

  for (const auto& peak : peaks) {
    if (peak.first >= SustainedPeaks::highest_hz) {
      break;
    }
    low_peaks.push_back(peak);
  }

  // The third, fifth and sixth partials of a note sound a fifth or a third
  // away from it; a peak there counts only as far as it is louder than the
  // note's own peak makes it.
  // From the highest peak down, so each takes away its own weight before
  // lower notes take from it.
  const std::size_t count = peaks.size();
  for (std::size_t i = count; i-- > 0;) {
    const double fundamental = peaks[i].first;
    const double weight = peaks[i].second;
    std::size_t j = i + 1;
    for (const double partial : {3.0, 5.0, 6.0, 7.0}) {
      const double lowest = fundamental * partial * partial_low;
      const double highest = fundamental * partial * partial_high;
      while (j < count && peaks[j].first < lowest) {
        ++j;
      }
      for (std::size_t h = j; h < count && peaks[h].first <= highest; ++h) {
        peaks[h].second = std::fmax(peaks[h].second - weight, 0.0);
      }
    }
  }

  for (const auto& [frequency, weight] : peaks) {
    if (const auto pitch_class = chroma_pitch_class(frequency)) {
      chroma[*pitch_class] += weight;
    }
  }
  return chroma;
}

}  // namespace quenbar::audio::musical_inspector
