#include "core/audio/musical_inspector/spectrum_frame_analysis.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/audio/musical_inspector/frequency_bands.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr std::size_t lanes = 8;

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
      magnitudes(fft_size / 2 + 1, 0.0F) {}

SpectrumFrameAnalysis::SpectrumFrameAnalysis(std::uint32_t sample_rate, std::size_t fft_size)
    : fft_size_(fft_size), window_(fft_size), bin_pitch_class_(fft_size / 2 + 1, 0) {
  const auto last = static_cast<float>(fft_size_ - 1);
  for (std::size_t i = 0; i < fft_size_; ++i) {
    window_[i] = 0.5F - 0.5F * std::cos(6.2831855F * static_cast<float>(i) / last);
  }

  const double bin_width = static_cast<double>(sample_rate) / static_cast<double>(fft_size_);
  for (std::size_t k = 1; k <= fft_size_ / 2; ++k) {
    const double frequency = static_cast<double>(k) * bin_width;
    if (in_flux_band(frequency)) {
      flux_first_ = flux_end_ == 0 ? k : flux_first_;
      flux_end_ = k + 1;
    }
    if (const auto pitch_class = chroma_pitch_class(frequency)) {
      chroma_first_ = chroma_end_ == 0 ? k : chroma_first_;
      chroma_end_ = k + 1;
      bin_pitch_class_[k] = static_cast<std::uint8_t>(*pitch_class);
    }
  }
}

SpectrumFrameFeatures SpectrumFrameAnalysis::make_features() const {
  SpectrumFrameFeatures features;
  features.log_magnitudes.assign(flux_bins(), 0.0F);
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

  // Neighbouring bins mostly share a pitch class, so each run of them is
  // summed in a register; every class still adds its weights in bin order.
  std::array<double, 12> chroma{};
  double chroma_total = 0.0;
  // The weights are worked out a stretch of bins at a time, on the stack.
  const std::uint8_t* pitch_classes = bin_pitch_class_.data();
  constexpr std::size_t stretch = 128;
  std::array<double, stretch> weights;
  for (std::size_t start = chroma_first_; start < chroma_end_; start += stretch) {
    const std::size_t end = std::min(start + stretch, chroma_end_);
    chroma_weights(magnitudes, start, end, weights.data());
    for (std::size_t k = start; k < end;) {
      const std::uint8_t pitch_class = pitch_classes[k];
      double sum = chroma[pitch_class];
      for (; k < end && pitch_classes[k] == pitch_class; ++k) {
        sum += weights[k - start];
        chroma_total += weights[k - start];
      }
      chroma[pitch_class] = sum;
    }
  }
  features.chroma = chroma;
  features.chroma_total = chroma_total;
}

}  // namespace quenbar::audio::musical_inspector
