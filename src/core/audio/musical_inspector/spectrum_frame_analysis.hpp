#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/audio/fft/real_fft.hpp"

namespace quenbar::audio::musical_inspector {

// The tempo reads onsets in bands a third of an octave wide from 40 Hz to
// 8 kHz, each compressed on its own, so quiet hats count beside a loud kick.
inline constexpr std::size_t pulse_bands = 24;
// The pulse bands of a kick (up to about 150 Hz), of a snare's body (from
// about 560 Hz) and of hats and cymbals (from about 2.1 kHz to the top): where
// a kit's voices fall tells the beat from its subdivisions.
inline constexpr std::size_t kick_band_end = 6;
inline constexpr std::size_t snare_band_first = 12;
inline constexpr std::size_t hat_band_first = 18;

// What one FFT frame gives on its own, before the frames around it are known.
struct SpectrumFrameFeatures {
  double energy = 0.0;  // mean square of the samples
  float peak = 0.0F;    // largest magnitude of the samples
  // log(1 + magnitude) of each bin of the flux band, from its first bin.
  std::vector<float> log_magnitudes;
  // The chroma weights of the frame's spectral peaks by pitch class, and the
  // weight of every bin of the chroma band (peaks, partials and noise alike):
  // a frame counts in the key as far as its sound is made of notes.
  std::array<double, 12> chroma{};
  double chroma_total = 0.0;
  // The spectral peaks below SustainedPeaks::highest_hz, (frequency in Hz,
  // chroma weight) by ascending frequency, partials counted in full.
  std::vector<std::pair<double, double>> low_peaks;
  // log(1 + gain x magnitude sum) of each pulse band, for the tempo.
  std::array<float, pulse_bands> pulse_levels{};
};

// Reduces one frame of fft_size mono samples to its features: levels, Hann
// window, FFT, magnitudes, the flux band's compressed magnitudes, the pulse
// band levels and the chroma weights. The analyser only reads its own state, so threads may share
// it, each with a Scratch of its own (an FFT plan keeps working space).
class SpectrumFrameAnalysis {
 public:
  struct Scratch {
    explicit Scratch(std::size_t fft_size);

    fft::RealFft fft;
    std::vector<float> windowed;
    std::vector<std::complex<float>> bins;
    std::vector<float> magnitudes;
    // The frame's spectral peaks: frequency in Hz and weight.
    std::vector<std::pair<double, double>> peaks;
  };

  SpectrumFrameAnalysis(std::uint32_t sample_rate, std::size_t fft_size);

  [[nodiscard]] std::size_t fft_size() const noexcept { return fft_size_; }
  [[nodiscard]] std::size_t flux_bins() const noexcept { return flux_end_ - flux_first_; }

  // Features sized for this analysis.
  [[nodiscard]] SpectrumFrameFeatures make_features() const;

  // samples holds fft_size() values; features comes from make_features().
  void analyse(const float* samples, Scratch& scratch, SpectrumFrameFeatures& features) const;

 private:
  // Sum of the chroma weights (square roots of the magnitudes) of the chroma band.
  [[nodiscard]] double chroma_total_weight(const float* magnitudes) const;
  // The weights of the note peaks by pitch class; peaks is working space.
  // low_peaks receives the peaks below SustainedPeaks::highest_hz.
  [[nodiscard]] std::array<double, 12> peak_chroma(
      const float* magnitudes, std::vector<std::pair<double, double>>& peaks,
      std::vector<std::pair<double, double>>& low_peaks) const;

  std::size_t fft_size_;
  std::vector<float> window_;
  // Bins of the flux band (40 Hz to 8 kHz) and of the chroma band (55 Hz to
  // 5 kHz), each a contiguous range [first, end); the pitch class of each bin.
  std::size_t flux_first_ = 0;
  std::size_t flux_end_ = 0;
  std::size_t chroma_first_ = 0;
  std::size_t chroma_end_ = 0;
  double bin_width_ = 0.0;  // Hz
  // The first bin of each pulse band; the last entry ends the last band.
  std::array<std::size_t, pulse_bands + 1> pulse_band_first_{};
};

}  // namespace quenbar::audio::musical_inspector
