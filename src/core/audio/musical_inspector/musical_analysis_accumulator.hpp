#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/audio/musical_inspector/chord_change.hpp"
#include "core/audio/musical_inspector/musical_analysis_result.hpp"
#include "core/audio/musical_inspector/spectrum_frame_analysis.hpp"
#include "core/audio/musical_inspector/sustained_peaks.hpp"
#include "core/concurrency/thread_team.hpp"

namespace quenbar::audio::musical_inspector {

// Streaming half of the musical inspector: push_frame mixes every frame to
// mono and reduces the first 180 s to per-FFT-frame numbers; finish takes
// every decision once over those lists.
//
// Without helper threads each FFT frame is analysed on the pushing thread as
// soon as its samples are in. With helpers, the samples of a batch of
// consecutive frames are gathered first and the batch's spectra are computed
// by the pushing thread and the helpers together; the frames are then taken
// into the lists in stream order, so the results are the same bits either
// way. The helpers end once the 180 s are analysed, at finish, or with the
// accumulator.
class MusicalAnalysisAccumulator {
 public:
  static constexpr std::size_t boundary_samples = 256;
  // FFT frames analysed together when helper threads share the work.
  static constexpr std::size_t frames_per_batch = 32;

  // spectrum_helpers is the number of threads to start beside the pushing
  // one for the spectra; 0 keeps all the work on the pushing thread.
  MusicalAnalysisAccumulator(std::uint32_t sample_rate, std::uint16_t channels,
                             std::size_t spectrum_helpers = 0);

  MusicalAnalysisAccumulator(const MusicalAnalysisAccumulator&) = delete;
  MusicalAnalysisAccumulator& operator=(const MusicalAnalysisAccumulator&) = delete;

  // The helpers worth starting on this machine, leaving cores for the
  // reading, measuring and other analysing threads; 0 on a small machine.
  [[nodiscard]] static std::size_t spectrum_helpers_for_this_machine();

  // One interleaved frame as received, unclamped; a frame of the wrong
  // length is ignored.
  void push_frame(std::span<const double> frame);

  // Many interleaved frames, with the same result as pushing them one by one;
  // a trailing partial frame is ignored.
  void push_frames(std::span<const double> interleaved);

  // Analyses the FFT frames whose samples are all in. With helpers the lists
  // otherwise lag behind the stream by up to a batch until finish.
  void analyse_complete_frames();

  // Consumes the accumulator's lists; call once.
  MusicalAnalysisResult finish();

  // Read access for tests and diagnostics.
  [[nodiscard]] std::uint32_t sample_rate() const noexcept { return sample_rate_; }
  [[nodiscard]] std::uint16_t channels() const noexcept { return channels_; }
  [[nodiscard]] std::size_t fft_size() const noexcept { return analysis_.fft_size(); }
  [[nodiscard]] std::size_t hop_size() const noexcept { return hop_size_; }
  [[nodiscard]] std::uint64_t max_analysis_frames() const noexcept { return max_analysis_frames_; }
  [[nodiscard]] std::uint64_t frames_seen() const noexcept { return frames_seen_; }
  [[nodiscard]] const std::vector<double>& spectral_flux() const noexcept { return spectral_flux_; }
  // The mean rise of the pulse band levels since the frame before, in step
  // with spectral_flux; the tempo is read from it.
  [[nodiscard]] const std::vector<double>& pulse_flux() const noexcept { return pulse_flux_; }
  // The same rise over the kick's, the snare's and the hats' bands alone.
  [[nodiscard]] const std::vector<double>& kick_flux() const noexcept { return kick_flux_; }
  [[nodiscard]] const std::vector<double>& snare_flux() const noexcept { return snare_flux_; }
  [[nodiscard]] const std::vector<double>& hat_flux() const noexcept { return hat_flux_; }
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
  // The sum over the chroma frames of the share of each that is sustained peaks.
  [[nodiscard]] double sustained_sum() const noexcept { return sustained_sum_; }

 private:
  template <std::size_t FixedChannels>
  void accept(const double* samples, std::size_t frames);
  // Takes one analysed frame into the lists, with the sum of its flux band's
  // rises since the frame before; frames come in stream order.
  void take_frame(SpectrumFrameFeatures& features, double rise_sum);
  // The rise sums of the first count frames of the batch.
  void sum_rises(std::size_t count);
  void stop_helpers();

  std::uint32_t sample_rate_;
  std::uint16_t channels_;
  std::size_t hop_size_;
  std::uint64_t max_analysis_frames_;
  std::uint64_t frames_seen_ = 0;

  SpectrumFrameAnalysis analysis_;
  // Mono samples of the frames not yet analysed, from the first one's start:
  // room for batch_frames_ frames, the first batch_fill_ samples filled.
  std::size_t batch_frames_;
  std::vector<float> batch_;
  std::size_t batch_fill_ = 0;
  // The features of each frame of a batch, and working space for each thread.
  std::vector<SpectrumFrameFeatures> batch_features_;
  std::vector<double> batch_rise_sums_;
  std::vector<SpectrumFrameAnalysis::Scratch> scratch_;
  std::vector<float> previous_log_magnitudes_;
  bool has_previous_spectrum_ = false;

  std::array<float, pulse_bands> previous_pulse_levels_{};

  std::vector<double> spectral_flux_;
  std::vector<double> pulse_flux_;
  std::vector<double> kick_flux_;
  std::vector<double> snare_flux_;
  std::vector<double> hat_flux_;
  std::vector<double> onset_strength_;
  std::vector<double> frame_energies_;
  std::vector<double> head_samples_;
  std::array<double, boundary_samples> tail_ring_{};  // frame i at slot i % 256
  std::array<double, 12> chroma_sums_{};
  // Each frame's pitch-class shares, in stream order; zero for a frame without sound.
  std::vector<FrameChroma> frame_chroma_;
  std::uint64_t chroma_frames_ = 0;
  SustainedPeaks sustained_peaks_;
  double sustained_sum_ = 0.0;

  // Started with the first full batch. Last, so its threads end before
  // anything they read goes.
  std::size_t spectrum_helpers_;
  std::unique_ptr<concurrency::ThreadTeam> team_;
};

}  // namespace quenbar::audio::musical_inspector
