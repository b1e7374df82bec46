/*
 * Streams interleaved samples into the lists from which the musical results are drawn. Samples are
 * clamped, mixed to mono, gathered in a batch buffer and cut into overlapping windows. Several
 * threads may compute the spectra, but the results are folded in one by one in time order, as each
 * window is compared with the one before. Analysis stops at a time limit, while the tail and the
 * frame count follow the stream to its end. finish() empties the lists it reads, so it is called
 * once, after the last samples.
 */
#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/audio/musical_inspector/energy_profile.hpp"
#include "core/audio/musical_inspector/key_estimation.hpp"
#include "core/audio/musical_inspector/loop_inspection.hpp"
#include "core/audio/musical_inspector/tempo_estimation.hpp"
#include "core/audio/musical_inspector/transient_profile.hpp"
#include "core/audio/numeric/rounding.hpp"
#include "core/audio/numeric/sample_clamp.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr std::size_t min_fft_size = 2048;
constexpr std::size_t max_fft_size = 16384;
constexpr double analysis_limit_seconds = 180.0;

// Covers about 85 ms, rounded up to a power of two within the two limits: 48000 Hz asks for 4080
// samples and gets 4096, while 8000 Hz asks for 680 and gets 2048.
std::size_t fft_size_for(std::uint32_t sample_rate) {
  const auto wanted =
      static_cast<std::uint64_t>(std::llround(static_cast<double>(sample_rate) * 0.085));
  const std::uint64_t power = std::bit_ceil(std::max<std::uint64_t>(wanted, 1));
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(power, min_fft_size, max_fft_size));
}

// Aims at 25 windows a second, so 48000 Hz gives 1920 samples. At most half a window keeps
// neighbours overlapping, and at least 1 keeps divisions by the hop valid when the rate is 0.
std::size_t hop_size_for(std::uint32_t sample_rate, std::size_t fft_size) {
  const auto hop = static_cast<std::size_t>(std::llround(static_cast<double>(sample_rate) / 25.0));
  return std::max<std::size_t>(std::min(hop, fft_size / 2), 1);
}

// The mono value of one frame; FixedChannels is the channel count when known
// at compile time, 0 otherwise.
template <std::size_t FixedChannels>
inline double mix_to_mono(const double* frame, std::size_t channels) {
  if constexpr (FixedChannels == 1) {
    return numeric::clamp_sample(frame[0]);
  } else if constexpr (FixedChannels == 2) {
    return (numeric::clamp_sample(frame[0]) + numeric::clamp_sample(frame[1])) / 2.0;
  } else {
    double sum = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      sum += numeric::clamp_sample(frame[c]);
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
        // Each register holds left and right of one frame; unpacking regroups them as both lefts
        // and both rights, so one addition mixes two frames.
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

constexpr std::size_t rise_group = 4;

// How far a compressed magnitude rose, or 0 where it fell.
inline float rise(float current, float previous) {
#if defined(__SSE2__)
  // max(0, d) is "0 > d ? 0 : d", as std::max(d, 0.0F), a NaN passing both; as
  // an instruction rather than the branch the compiler makes of std::max here.
  return _mm_cvtss_f32(_mm_max_ss(_mm_setzero_ps(), _mm_set_ss(current - previous)));
#else
  return std::max(current - previous, 0.0F);
#endif
}

// For each of a group of frames, the sum in double precision of its bins'
// rises in bin order. Each sum is a chain of dependent additions; the group's
// chains are independent, so the processor works on them side by side.
void rise_sums(const std::array<const float*, rise_group>& current,
               const std::array<const float*, rise_group>& previous, std::size_t bins,
               std::array<double, rise_group>& sums) {
  for (std::size_t k = 0; k < bins; ++k) {
    for (std::size_t i = 0; i < rise_group; ++i) {
      sums[i] += static_cast<double>(rise(current[i][k], previous[i][k]));
    }
  }
}

}  // namespace

// Members are initialised in declaration order, so the hop, the batch length and analysis_ must be
// declared before batch_, whose size uses all three. As windows overlap, a batch of k windows
// needs k - 1 hops plus one full window. Without helpers a batch is a single window.
MusicalAnalysisAccumulator::MusicalAnalysisAccumulator(std::uint32_t sample_rate,
                                                       std::uint16_t channels,
                                                       std::size_t spectrum_helpers)
    : sample_rate_(sample_rate),
      channels_(channels),
      hop_size_(hop_size_for(sample_rate, fft_size_for(sample_rate))),
      max_analysis_frames_(
          static_cast<std::uint64_t>(static_cast<double>(sample_rate) * analysis_limit_seconds)),
      analysis_(sample_rate, fft_size_for(sample_rate)),
      batch_frames_(spectrum_helpers == 0 ? 1 : frames_per_batch),
      batch_((batch_frames_ - 1) * hop_size_ + analysis_.fft_size()),
      previous_log_magnitudes_(analysis_.flux_bins(), 0.0F),
      spectrum_helpers_(spectrum_helpers) {
  head_samples_.reserve(boundary_samples);
  batch_features_.reserve(batch_frames_);
  batch_rise_sums_.assign(batch_frames_, 0.0);
  for (std::size_t i = 0; i < batch_frames_; ++i) {
    batch_features_.push_back(analysis_.make_features());
  }
  scratch_.emplace_back(analysis_.fft_size());
}

std::size_t MusicalAnalysisAccumulator::spectrum_helpers_for_this_machine() {
  // The reader, the measuring engine and its three workers keep about five cores busy.
  const unsigned cores = std::thread::hardware_concurrency();
  // Six cores give one helper and eight or more give three. Five or fewer, or an unknown count
  // reported as 0, give none, and the test keeps the unsigned subtraction from wrapping.
  return cores > 5 ? std::min<std::size_t>(3, cores - 5) : 0;
}

void MusicalAnalysisAccumulator::push_frame(std::span<const double> frame) {
  if (frame.empty() || frame.size() != channels_) {
    return;
  }
  push_frames(frame);
}

// Picks a mixing loop compiled for one or two channels, or the general one. The division counts
// whole frames, so samples of an unfinished last frame are dropped, not kept for the next call.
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

// Feeds one block to the head samples, the batch and the tail ring. frames_seen_ is the stream
// position of the block's first frame, so it may be advanced only after the limit and the ring
// slots are worked out from it.
template <std::size_t FixedChannels>
void MusicalAnalysisAccumulator::accept(const double* samples, std::size_t frames) {
  const std::size_t channels = FixedChannels == 0 ? channels_ : FixedChannels;
  const auto mono_at = [&](std::size_t frame) {
    return mix_to_mono<FixedChannels>(samples + frame * channels, channels);
  };

  for (std::size_t f = 0; head_samples_.size() < boundary_samples && f < frames; ++f) {
    head_samples_.push_back(mono_at(f));
  }

  // The first 180 s feed the FFT frames, one batch of them at a time.
  const std::size_t analysable = frames_seen_ >= max_analysis_frames_
                                     ? 0
                                     : static_cast<std::size_t>(std::min<std::uint64_t>(
                                           frames, max_analysis_frames_ - frames_seen_));
  for (std::size_t f = 0; f < analysable;) {
    // A full batch is analysed at once, which frees at least one hop, so run is never 0 and the
    // loop always moves on.
    const std::size_t run = std::min(analysable - f, batch_.size() - batch_fill_);
    mix_to_float<FixedChannels>(samples + f * channels, run, channels, batch_.data() + batch_fill_);
    f += run;
    batch_fill_ += run;
    if (batch_fill_ == batch_.size()) {
      analyse_complete_frames();
    }
  }

  // Of the tail, only the last 256 frames of the stream so far matter.
  const std::size_t tail_start = frames > boundary_samples ? frames - boundary_samples : 0;
  for (std::size_t f = tail_start; f < frames; ++f) {
    tail_ring_[(frames_seen_ + f) % boundary_samples] = mono_at(f);
  }
  frames_seen_ += frames;

  if (analysable > 0 && frames_seen_ >= max_analysis_frames_) {
    // The last frames of the 180 s; nothing is transformed after them.
    analyse_complete_frames();
    stop_helpers();
  }
}

// Computes the features of each full window in the batch, then takes them in order. Less than a
// window remains afterwards and moves to the front, where later samples extend it.
void MusicalAnalysisAccumulator::analyse_complete_frames() {
  const std::size_t n = analysis_.fft_size();
  if (batch_fill_ < n) {
    return;
  }
  // The first window needs n samples and each further one a hop more: 4096 + 3 * 1920 samples give
  // 4 windows.
  const std::size_t count = (batch_fill_ - n) / hop_size_ + 1;
  if (!team_ && spectrum_helpers_ > 0 && count == batch_frames_) {
    team_ = std::make_unique<concurrency::ThreadTeam>(
        spectrum_helpers_, [this](std::size_t member, std::size_t frame) {
          analysis_.analyse(batch_.data() + frame * hop_size_, scratch_[member],
                            batch_features_[frame]);
        });
    // One scratch space for each helper and one more. They must exist before run, since growing
    // the vector later could move spaces in use.
    while (scratch_.size() <= team_->helpers()) {
      scratch_.emplace_back(n);
    }
  }
  if (team_) {
    // Each task writes its own element of batch_features_. The steps below read them all, so run
    // must not return before the last is done.
    team_->run(count);
  } else {
    for (std::size_t frame = 0; frame < count; ++frame) {
      analysis_.analyse(batch_.data() + frame * hop_size_, scratch_[0], batch_features_[frame]);
    }
  }
  // Must come before take_frame, which swaps out of batch_features_ the magnitudes that the rises
  // are measured from.
  sum_rises(count);
  for (std::size_t frame = 0; frame < count; ++frame) {
    take_frame(batch_features_[frame], batch_rise_sums_[frame]);
  }
  // The next frame starts count hops on.
  const std::size_t consumed = count * hop_size_;
  std::memmove(batch_.data(), batch_.data() + consumed, (batch_fill_ - consumed) * sizeof(float));
  batch_fill_ -= consumed;
}

// Sums the rise of each window over its predecessor. The first is compared with the last spectrum
// of the previous batch, or with zeros at the start of the stream, where take_frame ignores the
// sum.
void MusicalAnalysisAccumulator::sum_rises(std::size_t count) {
  const std::size_t bins = analysis_.flux_bins();
  const auto log_magnitudes = [&](std::size_t frame) {
    return frame == 0 ? previous_log_magnitudes_.data()
                      : batch_features_[frame - 1].log_magnitudes.data();
  };
  for (std::size_t first = 0; first < count; first += rise_group) {
    // A group short of frames repeats its last one.
    std::array<const float*, rise_group> current;
    std::array<const float*, rise_group> previous;
    for (std::size_t i = 0; i < rise_group; ++i) {
      const std::size_t frame = std::min(first + i, count - 1);
      current[i] = batch_features_[frame].log_magnitudes.data();
      previous[i] = log_magnitudes(frame);
    }
    std::array<double, rise_group> sums{};
    rise_sums(current, previous, bins, sums);
    for (std::size_t i = 0; i < rise_group && first + i < count; ++i) {
      batch_rise_sums_[first + i] = sums[i];
    }
  }
}

// Folds one window into the running lists. Calls must follow time order, as each measure of change
// compares with state that the call then replaces. The first window has no predecessor, so the
// flux lists start with the second.
void MusicalAnalysisAccumulator::take_frame(SpectrumFrameFeatures& features, double rise_sum) {
  const double energy = features.energy;
  const double previous = frame_energies_.empty() ? energy : frame_energies_.back();
  const double root = std::sqrt(energy);
  const double level_floor = std::fmax(root, 1e-9);
  // The rise relative to the present level: a root going from 0.1 to 0.2 gives 0.5, and the first
  // window, being its own predecessor, gives 0. The floor keeps silence from dividing by zero.
  const double energy_rise =
      std::fmin(std::fmax(root - std::sqrt(previous), 0.0) / level_floor, 1.0);
  // A peak of 1.5 times the root or less scores 0, 3.5 times scores 0.5 and 5.5 times or more
  // scores 1.
  const double crest_score =
      std::clamp((static_cast<double>(features.peak) / level_floor - 1.5) * 0.25, 0.0, 1.0);
  frame_energies_.push_back(energy);

  // Spectral flux: the mean rise of the compressed magnitudes since the last frame.
  const std::size_t flux_bins = analysis_.flux_bins();
  if (has_previous_spectrum_ && flux_bins > 0) {
    const double flux = rise_sum / static_cast<double>(flux_bins);
    spectral_flux_.push_back(flux);
    onset_strength_.push_back(flux * std::fmax(energy_rise, crest_score));
  }
  if (has_previous_spectrum_) {
    std::array<double, pulse_bands> rises{};
    for (std::size_t band = 0; band < pulse_bands; ++band) {
      rises[band] = static_cast<double>(
          std::fmax(features.pulse_levels[band] - previous_pulse_levels_[band], 0.0F));
    }
    const auto mean_rise = [&](std::size_t first, std::size_t end) {
      double sum = 0.0;
      for (std::size_t band = first; band < end; ++band) {
        sum += rises[band];
      }
      return sum / static_cast<double>(end - first);
    };
    pulse_flux_.push_back(mean_rise(0, pulse_bands));
    kick_flux_.push_back(mean_rise(0, kick_band_end));
    snare_flux_.push_back(mean_rise(snare_band_first, hat_band_first));
    hat_flux_.push_back(mean_rise(hat_band_first, pulse_bands));
  }
  previous_pulse_levels_ = features.pulse_levels;
  std::swap(previous_log_magnitudes_, features.log_magnitudes);
  has_previous_spectrum_ = true;

  FrameChroma& shares = frame_chroma_.emplace_back();
  // Dividing by the total gives each window the same say, however loud it is. Near-silent windows
  // add nothing to the sums but still have an entry in frame_chroma_, which thus keeps step with
  // the windows.
  if (features.chroma_total > 1e-6) {
    for (std::size_t pc = 0; pc < 12; ++pc) {
      const double share = features.chroma[pc] / features.chroma_total;
      chroma_sums_[pc] += share;
      shares[pc] = static_cast<float>(share);
    }
    ++chroma_frames_;
    sustained_sum_ += sustained_peaks_.take(features.low_peaks) / features.chroma_total;
  } else {
    sustained_peaks_.take_silence();
  }
}

// Clearing the count as well keeps a later analyse_complete_frames from starting a new team.
void MusicalAnalysisAccumulator::stop_helpers() {
  team_.reset();
  spectrum_helpers_ = 0;
}

// Reads the ring from the oldest kept frame, the order inspect_loop expects; a stream shorter than
// the ring yields just its own frames.
std::vector<double> MusicalAnalysisAccumulator::tail_samples() const {
  const std::uint64_t count = std::min<std::uint64_t>(frames_seen_, boundary_samples);
  std::vector<double> tail;
  tail.reserve(count);
  for (std::uint64_t frame = frames_seen_ - count; frame < frames_seen_; ++frame) {
    tail.push_back(tail_ring_[frame % boundary_samples]);
  }
  return tail;
}

// Analyses the windows still complete in the batch before reading any list. The tempo is estimated
// ahead of the loop check, which needs it, and near-silent input, having no energy profile, gets
// no transient profile either.
MusicalAnalysisResult MusicalAnalysisAccumulator::finish() {
  analyse_complete_frames();
  stop_helpers();

  const double frames_per_second =
      sample_rate_ == 0 ? 0.0 : static_cast<double>(sample_rate_) / static_cast<double>(hop_size_);
  const double duration =
      sample_rate_ == 0 ? 0.0
                        : static_cast<double>(frames_seen_) / static_cast<double>(sample_rate_);
  const double analyzed = std::fmin(duration, analysis_limit_seconds);

  MusicalAnalysisResult result;
  // Only music that holds notes has chords whose changes can mark its bars.
  const bool tonal = holds_notes(sustained_sum_, chroma_frames_);
  const std::vector<double> chord_changes =
      tonal ? chord_change_curve(frame_chroma_) : std::vector<double>{};
  result.bpm = estimate_bpm(pulse_flux_, frames_per_second,
                            {kick_flux_, snare_flux_, hat_flux_, chord_changes});
  result.key = tonal ? estimate_key(chroma_sums_, chroma_frames_) : std::nullopt;
  result.analyzed_seconds = numeric::round_to_hundredth(analyzed);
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
  // Swapping with an empty temporary gives up the storage, which clear() would keep.
  std::vector<double>().swap(pulse_flux_);
  std::vector<double>().swap(kick_flux_);
  std::vector<double>().swap(snare_flux_);
  std::vector<double>().swap(hat_flux_);
  std::vector<FrameChroma>().swap(frame_chroma_);
  std::vector<double>().swap(onset_strength_);
  std::vector<double>().swap(frame_energies_);
  return result;
}

}  // namespace quenbar::audio::musical_inspector
