#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/audio/fft/real_fft.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/spectrum_error.hpp"
#include "core/audio/spectrum/spectrum_snapshot.hpp"

namespace quenbar::audio::spectrum {

inline constexpr std::size_t spectrum_fft_size = 4096;
inline constexpr std::size_t spectrum_power_bins = spectrum_fft_size / 2 + 1;
inline constexpr std::size_t display_bin_count = 72;
inline constexpr std::size_t max_analysis_windows = 720;

struct BandEdges {
  std::string_view id;
  double from_hz;
  double to_hz;
};

inline constexpr std::array<BandEdges, 5> spectrum_bands{{
    {"low", 20.0, 120.0},
    {"lowMid", 120.0, 500.0},
    {"mid", 500.0, 2000.0},
    {"highMid", 2000.0, 6000.0},
    {"high", 6000.0, 20000.0},
}};

using CancelTest = std::function<bool()>;
// Receives the fraction of FFTs done, 0 to 1.
using ProgressCallback = std::function<void(double)>;

// Start frames of the analysis windows: up to 720 windows of 4096 frames
// spread evenly from the first frame to the last.
std::vector<std::uint64_t> analysis_window_starts(std::uint64_t frames_per_channel);

// Fills `buffer` with one channel of one Hann-windowed window (zero past the
// last frame) and adds the window's clamped samples to the running sums.
void prepare_fft_buffer(const pcm::PcmAudio& audio, std::uint64_t start_frame,
                        std::uint16_t channel, std::span<const float> window,
                        std::span<float> buffer, double& sum_of_squares,
                        std::uint64_t& sample_count);
// The same over `frames` frames held from frame first_frame on.
void prepare_fft_buffer(const float* samples, std::uint16_t channels, std::uint64_t first_frame,
                        std::uint64_t frames, std::uint64_t start_frame, std::uint16_t channel,
                        std::span<const float> window, std::span<float> buffer,
                        double& sum_of_squares, std::uint64_t& sample_count);

// The 72 logarithmically spaced display bins from 20 Hz to the maximum frequency.
std::vector<SpectrumBin> build_display_bins(std::span<const double> power,
                                            std::uint32_t sample_rate, double reference_power,
                                            double max_frequency);

// The five named bands; a band above the analysed range or narrower than one
// FFT bin has no value.
std::vector<SpectrumBand> build_spectrum_bands(std::span<const double> power,
                                               std::uint32_t sample_rate, double reference_power,
                                               double max_frequency);

// One side's long-term spectrum, taken while its frames arrive: only the frames of the
// windows still to come are held, so memory stays small whatever the length. The frame
// count must be known from the start, since it places the windows.
class LongTermSpectrum {
 public:
  // Throws SpectrumError InvalidAudio for a stream no spectrum can be taken of; reports
  // progress 0 otherwise.
  LongTermSpectrum(std::uint32_t sample_rate, std::uint16_t channels, std::uint64_t frames,
                   CancelTest cancelled, ProgressCallback progress);

  // The next samples of the stream, interleaved; a piece need not end on a frame. Samples
  // past the announced frames are counted but not analysed. Throws SpectrumError Cancelled.
  void push(std::span<const float> samples);
  // The whole stream at once, analysed where it lies; push nothing else.
  void push_whole(std::span<const float> samples);

  // Frames pushed so far.
  [[nodiscard]] std::uint64_t frames_seen() const { return seen_samples_ / channels_; }

  // Analyses the windows left (zero past the last frame) and gives the snapshot. Throws
  // SpectrumError (cancelled or silent audio).
  SpectrumSnapshot finish();

 private:
  // Analyses every window still to come that lies within the frames from first_frame on
  // held at `samples`, or, at the end, every one left.
  void analyse_windows(const float* samples, std::uint64_t first_frame, std::uint64_t frames,
                       bool at_end);

  std::uint32_t sample_rate_;
  std::uint16_t channels_;
  std::uint64_t frames_;
  double max_frequency_;
  CancelTest cancelled_;
  ProgressCallback progress_;
  std::vector<std::uint64_t> starts_;
  std::size_t next_window_ = 0;
  std::vector<float> window_;
  std::vector<float> input_;
  std::vector<std::complex<float>> output_;
  std::vector<double> power_;
  double sum_of_squares_ = 0.0;
  std::uint64_t sample_count_ = 0;
  std::uint64_t total_ffts_;
  std::uint64_t done_ = 0;
  std::unique_ptr<fft::RealFft> fft_;
  // The samples not yet analysed that a later window needs, from frame pending_first_ on.
  std::vector<float> pending_;
  std::uint64_t pending_first_ = 0;
  std::uint64_t seen_samples_ = 0;
};

// One side's long-term spectrum. Throws SpectrumError (cancelled, invalid or
// silent audio).
SpectrumSnapshot analyze_pcm_spectrum(const pcm::PcmAudio& audio, const CancelTest& cancelled,
                                      const ProgressCallback& progress);

}  // namespace quenbar::audio::spectrum
