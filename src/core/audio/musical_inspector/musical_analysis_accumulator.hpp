#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/audio/fft/real_fft.hpp"
#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

// Streaming half of the musical inspector: push_frame mixes every frame to
// mono and reduces the first 180 s to per-FFT-frame numbers; finish takes
// every decision once over those lists.
class MusicalAnalysisAccumulator {
 public:
  static constexpr std::size_t boundary_samples = 256;

  MusicalAnalysisAccumulator(std::uint32_t sample_rate, std::uint16_t channels);

  // One interleaved frame as received, unclamped; a frame of the wrong
  // length is ignored.
  void push_frame(std::span<const double> frame);

  // Many interleaved frames, with the same result as pushing them one by one;
  // a trailing partial frame is ignored.
  void push_frames(std::span<const double> interleaved);

  // Consumes the accumulator's lists; call once.
  MusicalAnalysisResult finish();

  // Read access for tests and diagnostics.
  [[nodiscard]] std::uint32_t sample_rate() const noexcept { return sample_rate_; }
  [[nodiscard]] std::uint16_t channels() const noexcept { return channels_; }
  [[nodiscard]] std::size_t fft_size() const noexcept { return fft_size_; }
  [[nodiscard]] std::size_t hop_size() const noexcept { return hop_size_; }
  [[nodiscard]] std::uint64_t max_analysis_frames() const noexcept { return max_analysis_frames_; }
  [[nodiscard]] std::uint64_t frames_seen() const noexcept { return frames_seen_; }
  [[nodiscard]] const std::vector<double>& spectral_flux() const noexcept { return spectral_flux_; }
  [[nodiscard]] const std::vector<double>& onset_strength() const noexcept {
    return onset_strength_;
  }
  [[nodiscard]] const std::vector<double>& frame_energies() const noexcept {
    return frame_energies_;
  }
  [[nodiscard]] const std::vector<double>& head_samples() const noexcept { return head_samples_; }
  // Oldest first.
  [[nodiscard]] std::vector<double> tail_samples() const;
  [[nodiscard]] const std::array<double, 12>& chroma_sums() const noexcept { return chroma_sums_; }
  [[nodiscard]] std::uint64_t chroma_frames() const noexcept { return chroma_frames_; }

 private:
  template <std::size_t FixedChannels>
  void accept(const double* samples, std::size_t frames);
  void analyse_fft_frame();

  std::uint32_t sample_rate_;
  std::uint16_t channels_;
  std::size_t fft_size_;
  std::size_t hop_size_;
  std::uint64_t max_analysis_frames_;
  std::uint64_t frames_seen_ = 0;

  fft::RealFft fft_;
  std::vector<float> window_;
  // Mono samples awaiting the next FFT frame: the first frame_fill_ of N.
  std::vector<float> frame_buffer_;
  std::size_t frame_fill_ = 0;
  std::vector<float> fft_input_;
  std::vector<std::complex<float>> fft_output_;
  std::vector<float> magnitudes_;
  std::vector<float> log_magnitudes_;
  std::vector<float> previous_log_magnitudes_;
  bool has_previous_spectrum_ = false;

  // Bins of the flux band (40 Hz to 8 kHz) and of the chroma band (55 Hz to
  // 5 kHz), each a contiguous range [first, end); the pitch class of each bin.
  std::size_t flux_first_ = 0;
  std::size_t flux_end_ = 0;
  std::size_t chroma_first_ = 0;
  std::size_t chroma_end_ = 0;
  std::vector<std::uint8_t> bin_pitch_class_;

  std::vector<double> spectral_flux_;
  std::vector<double> onset_strength_;
  std::vector<double> frame_energies_;
  std::vector<double> head_samples_;
  std::array<double, boundary_samples> tail_ring_{};  // frame i at slot i % 256
  std::array<double, 12> chroma_sums_{};
  std::uint64_t chroma_frames_ = 0;
};

}  // namespace quenbar::audio::musical_inspector
