#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/audio/musical_inspector/energy_profile.hpp"
#include "core/audio/musical_inspector/frequency_bands.hpp"
#include "core/audio/musical_inspector/key_estimation.hpp"
#include "core/audio/musical_inspector/loop_inspection.hpp"
#include "core/audio/musical_inspector/rounding.hpp"
#include "core/audio/musical_inspector/tempo_estimation.hpp"
#include "core/audio/musical_inspector/transient_profile.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr std::size_t min_fft_size = 2048;
constexpr std::size_t max_fft_size = 16384;
constexpr double analysis_limit_seconds = 180.0;
constexpr std::size_t lanes = 8;

std::size_t fft_size_for(std::uint32_t sample_rate) {
  const auto wanted =
      static_cast<std::uint64_t>(std::llround(static_cast<double>(sample_rate) * 0.085));
  const std::uint64_t power = std::bit_ceil(std::max<std::uint64_t>(wanted, 1));
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(power, min_fft_size, max_fft_size));
}

std::size_t hop_size_for(std::uint32_t sample_rate, std::size_t fft_size) {
  const auto hop = static_cast<std::size_t>(std::llround(static_cast<double>(sample_rate) / 25.0));
  return std::max<std::size_t>(std::min(hop, fft_size / 2), 1);
}

// NaN samples count as silence: a NaN would otherwise reach the records and
// make them unreadable once written (non-finite numbers are written as null).
inline double clamp_sample(double sample) {
  double clamped = sample < -1.0 ? -1.0 : sample;
  clamped = clamped > 1.0 ? 1.0 : clamped;  // NaN passes both tests
  return clamped == clamped ? clamped : 0.0;
}

// The mono value of one frame; FixedChannels is the channel count when known
// at compile time, 0 otherwise.
template <std::size_t FixedChannels>
inline double mix_to_mono(const double* frame, std::size_t channels) {
  if constexpr (FixedChannels == 1) {
    return clamp_sample(frame[0]);
  } else if constexpr (FixedChannels == 2) {
    return (clamp_sample(frame[0]) + clamp_sample(frame[1])) / 2.0;
  } else {
    double sum = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      sum += clamp_sample(frame[c]);
    }
    return sum / static_cast<double>(channels);
  }
}

// The mono values of `count` frames as floats, exactly as mix_to_mono and a
// cast give them one by one. One and two channels take two frames at a time.
template <std::size_t FixedChannels>
void mix_to_float(const double* frames, std::size_t count, std::size_t channels, float* out) {
  std::size_t f = 0;
#if defined(__SSE2__)
  if constexpr (FixedChannels == 1 || FixedChannels == 2) {
    const __m128d lowest = _mm_set1_pd(-1.0);
    const __m128d highest = _mm_set1_pd(1.0);
    // max(lowest, s) is "s < -1 ? -1 : s" and min(highest, c) is "c > 1 ? 1 : c",
    // NaN passing both as in clamp_sample, which then makes it +0.
    const auto clamp = [&](__m128d s) {
      const __m128d c = _mm_min_pd(highest, _mm_max_pd(lowest, s));
      return _mm_and_pd(_mm_cmpeq_pd(c, c), c);
    };
    for (; f + 2 <= count; f += 2) {
      __m128d mono;
      if constexpr (FixedChannels == 1) {
        mono = clamp(_mm_loadu_pd(frames + f));
      } else {
        const __m128d first = clamp(_mm_loadu_pd(frames + 2 * f));
        const __m128d second = clamp(_mm_loadu_pd(frames + 2 * f + 2));
        mono =
            _mm_div_pd(_mm_add_pd(_mm_unpacklo_pd(first, second), _mm_unpackhi_pd(first, second)),
                       _mm_set1_pd(2.0));
      }
      _mm_storel_pi(reinterpret_cast<__m64*>(out + f), _mm_cvtpd_ps(mono));
    }
  }
#endif
  for (; f < count; ++f) {
    out[f] = static_cast<float>(mix_to_mono<FixedChannels>(frames + f * channels, channels));
  }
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

MusicalAnalysisAccumulator::MusicalAnalysisAccumulator(std::uint32_t sample_rate,
                                                       std::uint16_t channels)
    : sample_rate_(sample_rate),
      channels_(channels),
      fft_size_(fft_size_for(sample_rate)),
      hop_size_(hop_size_for(sample_rate, fft_size_)),
      max_analysis_frames_(
          static_cast<std::uint64_t>(static_cast<double>(sample_rate) * analysis_limit_seconds)),
      fft_(fft_size_),
      window_(fft_size_),
      frame_buffer_(fft_size_),
      fft_input_(fft_size_),
      fft_output_(fft_size_ / 2 + 1),
      magnitudes_(fft_size_ / 2 + 1, 0.0F),
      log_magnitudes_(fft_size_ / 2 + 1, 0.0F),
      previous_log_magnitudes_(fft_size_ / 2 + 1, 0.0F),
      bin_pitch_class_(fft_size_ / 2 + 1, 0) {
  const auto last = static_cast<float>(fft_size_ - 1);
  for (std::size_t i = 0; i < fft_size_; ++i) {
    window_[i] = 0.5F - 0.5F * std::cos(6.2831855F * static_cast<float>(i) / last);
  }
  head_samples_.reserve(boundary_samples);

  const double bin_width = static_cast<double>(sample_rate_) / static_cast<double>(fft_size_);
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

void MusicalAnalysisAccumulator::push_frame(std::span<const double> frame) {
  if (frame.empty() || frame.size() != channels_) {
    return;
  }
  push_frames(frame);
}

void MusicalAnalysisAccumulator::push_frames(std::span<const double> interleaved) {
  if (channels_ == 0) {
    return;
  }
  const std::size_t frames = interleaved.size() / channels_;
  switch (channels_) {
    case 1:
      accept<1>(interleaved.data(), frames);
      break;
    case 2:
      accept<2>(interleaved.data(), frames);
      break;
    default:
      accept<0>(interleaved.data(), frames);
      break;
  }
}

template <std::size_t FixedChannels>
void MusicalAnalysisAccumulator::accept(const double* samples, std::size_t frames) {
  const std::size_t channels = FixedChannels == 0 ? channels_ : FixedChannels;
  const auto mono_at = [&](std::size_t frame) {
    return mix_to_mono<FixedChannels>(samples + frame * channels, channels);
  };

  for (std::size_t f = 0; head_samples_.size() < boundary_samples && f < frames; ++f) {
    head_samples_.push_back(mono_at(f));
  }

  // The first 180 s feed the FFT frames, one run of samples per frame.
  const std::size_t analysable = frames_seen_ >= max_analysis_frames_
                                     ? 0
                                     : static_cast<std::size_t>(std::min<std::uint64_t>(
                                           frames, max_analysis_frames_ - frames_seen_));
  for (std::size_t f = 0; f < analysable;) {
    const std::size_t run = std::min(analysable - f, fft_size_ - frame_fill_);
    mix_to_float<FixedChannels>(samples + f * channels, run, channels,
                                frame_buffer_.data() + frame_fill_);
    f += run;
    frame_fill_ += run;
    if (frame_fill_ == fft_size_) {
      analyse_fft_frame();
      std::memmove(frame_buffer_.data(), frame_buffer_.data() + hop_size_,
                   (fft_size_ - hop_size_) * sizeof(float));
      frame_fill_ = fft_size_ - hop_size_;
    }
  }

  // Of the tail, only the last 256 frames of the stream so far matter.
  const std::size_t tail_start = frames > boundary_samples ? frames - boundary_samples : 0;
  for (std::size_t f = tail_start; f < frames; ++f) {
    tail_ring_[(frames_seen_ + f) % boundary_samples] = mono_at(f);
  }
  frames_seen_ += frames;
}

void MusicalAnalysisAccumulator::analyse_fft_frame() {
  const std::size_t n = fft_size_;
  const float* samples = frame_buffer_.data();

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
  const double energy = square_sum / static_cast<double>(n);
  const double previous = frame_energies_.empty() ? energy : frame_energies_.back();
  const double root = std::sqrt(energy);
  const double level_floor = std::fmax(root, 1e-9);
  const double energy_rise =
      std::fmin(std::fmax(root - std::sqrt(previous), 0.0) / level_floor, 1.0);
  const double crest_score =
      std::clamp((static_cast<double>(peak) / level_floor - 1.5) * 0.25, 0.0, 1.0);
  frame_energies_.push_back(energy);

  apply_window(samples, window_.data(), fft_input_.data(), n);
  fft_.forward(fft_input_, fft_output_);

  // Magnitudes divided by N; the hypotenuse is taken in double precision and
  // rounded once, which is exactly what the C library's hypotf does.
  float* magnitudes = magnitudes_.data();
  compute_magnitudes(fft_output_.data(), 1, std::max(flux_end_, chroma_end_), static_cast<float>(n),
                     magnitudes);

  // Spectral flux over the compressed magnitudes. Only the flux band's are
  // ever compared, so only they are computed and kept.
  float* log_magnitudes = log_magnitudes_.data();
  for (std::size_t k = flux_first_; k < flux_end_; ++k) {
    log_magnitudes[k] = std::log(1.0F + magnitudes[k]);
  }
  float* previous_log = previous_log_magnitudes_.data();
  const std::size_t flux_bins = flux_end_ - flux_first_;
  if (has_previous_spectrum_ && flux_bins > 0) {
    double flux_sum = 0.0;
    for (std::size_t k = flux_first_; k < flux_end_; ++k) {
      flux_sum += static_cast<double>(std::max(log_magnitudes[k] - previous_log[k], 0.0F));
    }
    const double flux = flux_sum / static_cast<double>(flux_bins);
    spectral_flux_.push_back(flux);
    onset_strength_.push_back(flux * std::fmax(energy_rise, crest_score));
  }
  std::swap(previous_log_magnitudes_, log_magnitudes_);
  has_previous_spectrum_ = true;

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
  if (chroma_total > 1e-6) {
    for (std::size_t pc = 0; pc < 12; ++pc) {
      chroma_sums_[pc] += chroma[pc] / chroma_total;
    }
    ++chroma_frames_;
  }
}

std::vector<double> MusicalAnalysisAccumulator::tail_samples() const {
  const std::uint64_t count = std::min<std::uint64_t>(frames_seen_, boundary_samples);
  std::vector<double> tail;
  tail.reserve(count);
  for (std::uint64_t frame = frames_seen_ - count; frame < frames_seen_; ++frame) {
    tail.push_back(tail_ring_[frame % boundary_samples]);
  }
  return tail;
}

MusicalAnalysisResult MusicalAnalysisAccumulator::finish() {
  const double frames_per_second =
      sample_rate_ == 0 ? 0.0 : static_cast<double>(sample_rate_) / static_cast<double>(hop_size_);
  const double duration =
      sample_rate_ == 0 ? 0.0
                        : static_cast<double>(frames_seen_) / static_cast<double>(sample_rate_);
  const double analyzed = std::fmin(duration, analysis_limit_seconds);

  MusicalAnalysisResult result;
  result.bpm = estimate_bpm(spectral_flux_, frames_per_second);
  result.key = estimate_key(chroma_sums_, chroma_frames_);
  result.analyzed_seconds = round_to_hundredth(analyzed);
  result.energy_profile = build_energy_profile(frame_energies_, analyzed);
  if (result.energy_profile) {
    result.transient_profile =
        build_transient_profile(onset_strength_, frame_energies_.size(), analyzed);
  }
  const std::vector<double> tail = tail_samples();
  result.loop_inspector =
      inspect_loop(head_samples_, tail, duration,
                   result.bpm ? std::optional<double>(result.bpm->value) : std::nullopt);

  // The lists are not needed again; release them now rather than with the engine.
  std::vector<double>().swap(spectral_flux_);
  std::vector<double>().swap(onset_strength_);
  std::vector<double>().swap(frame_energies_);
  return result;
}

}  // namespace quenbar::audio::musical_inspector
