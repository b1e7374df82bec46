#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "core/audio/musical_inspector/musical_analysis_accumulator.hpp"

// Synthesised mono material with a known musical answer.
namespace quenbar::audio::musical_inspector::test_signals {

inline std::vector<double> silence(double seconds, std::uint32_t rate) {
  return std::vector<double>(static_cast<std::size_t>(seconds * rate), 0.0);
}

// A 1 kHz burst of 15 ms with a fast decay on every beat.
inline std::vector<double> click_track(double bpm, double seconds, std::uint32_t rate) {
  std::vector<double> samples(static_cast<std::size_t>(seconds * rate), 0.0);
  const double beat = 60.0 / bpm;
  const auto burst = static_cast<std::size_t>(0.015 * rate);
  for (double t = 0.0; t < seconds; t += beat) {
    const auto start = static_cast<std::size_t>(std::llround(t * rate));
    for (std::size_t i = 0; i < burst && start + i < samples.size(); ++i) {
      const double time = static_cast<double>(i) / rate;
      samples[start + i] =
          0.8 * std::exp(-time * 300.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * time);
    }
  }
  return samples;
}

inline double midi_frequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Chords held one after another, each note a sine of equal level.
inline std::vector<double> chord_progression(const std::vector<std::vector<int>>& chords,
                                             double chord_seconds, std::uint32_t rate) {
  const auto chord_length = static_cast<std::size_t>(chord_seconds * rate);
  std::vector<double> samples;
  samples.reserve(chord_length * chords.size());
  for (const auto& chord : chords) {
    for (std::size_t i = 0; i < chord_length; ++i) {
      const double time = static_cast<double>(samples.size()) / rate;
      double value = 0.0;
      for (const int note : chord) {
        value += std::sin(2.0 * std::numbers::pi * midi_frequency(note) * time);
      }
      samples.push_back(0.25 * value);
    }
  }
  return samples;
}

inline std::vector<double> sine(double frequency, double amplitude, double seconds,
                                std::uint32_t rate) {
  std::vector<double> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] =
        amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
  }
  return samples;
}

// Feeds mono material as `channels` identical channels.
inline MusicalAnalysisResult analyse(const std::vector<double>& mono, std::uint32_t rate,
                                     std::uint16_t channels = 1) {
  MusicalAnalysisAccumulator accumulator(rate, channels);
  std::vector<double> frame(channels);
  for (const double sample : mono) {
    std::fill(frame.begin(), frame.end(), sample);
    accumulator.push_frame(frame);
  }
  return accumulator.finish();
}

}  // namespace quenbar::audio::musical_inspector::test_signals
