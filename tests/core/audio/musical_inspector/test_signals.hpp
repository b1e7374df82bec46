#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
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

// Where each voice of a drum loop strikes, in sixteenths of a four-four bar.
struct DrumSteps {
  std::vector<int> kick;
  std::vector<int> snare;
  std::vector<int> hat;
  double hat_gain = 1.0;     // of the hats on the beat
  double hat_offbeat = 1.0;  // of the others, a share of hat_gain
};

// A drum loop of `steps` with a synthesised kick, snare and closed hat. The
// noise is seeded, so the material is the same on every run.
inline std::vector<double> drum_loop(double bpm, double seconds, std::uint32_t rate,
                                     const DrumSteps& steps) {
  std::vector<double> samples(static_cast<std::size_t>(seconds * rate), 0.0);
  std::minstd_rand noise_source(12345);
  const auto noise = [&] {
    return 2.0 * static_cast<double>(noise_source() - std::minstd_rand::min()) /
               static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) -
           1.0;
  };
  const auto add = [&](double at, double length, const auto& voice) {
    const auto start = static_cast<std::size_t>(std::llround(at * rate));
    const auto count = static_cast<std::size_t>(length * rate);
    for (std::size_t i = 0; i < count && start + i < samples.size(); ++i) {
      samples[start + i] += voice(static_cast<double>(i) / rate);
    }
  };
  const auto kick = [&](double t) {
    // A sine falling from 150 Hz towards 50 Hz.
    const double phase =
        2.0 * std::numbers::pi * (50.0 * t + 100.0 * (1.0 - std::exp(-t * 30.0)) / 30.0);
    return 0.9 * std::exp(-t * 12.0) * std::sin(phase);
  };
  const auto snare = [&](double t) {
    return std::exp(-t * 25.0) *
           (0.4 * noise() + 0.3 * std::sin(2.0 * std::numbers::pi * 190.0 * t));
  };
  double previous_noise = 0.0;
  double hat_level = 0.0;
  const auto hat = [&](double t) {
    // Differenced noise: mostly high frequencies.
    const double value = noise();
    const double high = value - previous_noise;
    previous_noise = value;
    return hat_level * 0.12 * std::exp(-t * 80.0) * high;
  };
  const double sixteenth = 60.0 / bpm / 4.0;
  for (std::size_t step = 0;; ++step) {
    const double at = static_cast<double>(step) * sixteenth;
    if (at >= seconds) {
      break;
    }
    const auto in_bar = static_cast<int>(step % 16);
    const auto strikes = [&](const std::vector<int>& voice) {
      return std::find(voice.begin(), voice.end(), in_bar) != voice.end();
    };
    if (strikes(steps.hat)) {
      hat_level = steps.hat_gain * (in_bar % 4 == 0 ? 1.0 : steps.hat_offbeat);
      add(at, 0.05, hat);
    }
    if (strikes(steps.kick)) {
      add(at, 0.4, kick);
    }
    if (strikes(steps.snare)) {
      add(at, 0.25, snare);
    }
  }
  return samples;
}

enum class DrumFeel {
  Straight,  // kick on beats 1 and 3, snare on 2 and 4
  HalfTime,  // kick on beat 1 and after beat 4, snare on 3
};

// A four-four drum loop with closed hats on every eighth.
inline std::vector<double> drum_pattern(double bpm, double seconds, std::uint32_t rate,
                                        DrumFeel feel = DrumFeel::Straight) {
  const std::vector<int> eighths{0, 2, 4, 6, 8, 10, 12, 14};
  return drum_loop(bpm, seconds, rate,
                   feel == DrumFeel::Straight ? DrumSteps{{0, 8}, {4, 12}, eighths}
                                              : DrumSteps{{0, 14}, {8}, eighths});
}

// The straight pattern with a fill on four ringing toms in the second half of
// every other bar, as recorded kits have them: each tom a clear pitch that
// sinks a little as it dies away, with a weaker inharmonic overtone.
inline std::vector<double> drums_with_tom_fills(double bpm, double seconds, std::uint32_t rate) {
  std::vector<double> samples = drum_pattern(bpm, seconds, rate);
  const double beat = 60.0 / bpm;
  const double pitches[] = {196.0, 147.0, 110.0, 82.0};
  for (double bar = 0.0; bar + 4.0 * beat <= seconds; bar += 8.0 * beat) {
    for (std::size_t hit = 0; hit < 4; ++hit) {
      const double f = pitches[hit];
      const auto start = static_cast<std::size_t>(
          std::llround((bar + 2.0 * beat + static_cast<double>(hit) * beat / 2.0) * rate));
      const auto count = static_cast<std::size_t>(0.8 * rate);
      for (std::size_t i = 0; i < count && start + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2.0 * std::numbers::pi * f * (t - 0.01 * (1.0 - std::exp(-t * 4.0)));
        samples[start + i] +=
            0.6 * std::exp(-t * 5.0) * (std::sin(phase) + 0.3 * std::sin(1.59 * phase));
      }
    }
  }
  return samples;
}

inline double midi_frequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Chords held one after another, each note `partials` harmonics falling as 1/n, all scaled by
// `gain`.
inline std::vector<double> held_chords(const std::vector<std::vector<int>>& chords,
                                       double chord_seconds, std::uint32_t rate, int partials,
                                       double gain) {
  const auto chord_length = static_cast<std::size_t>(chord_seconds * rate);
  std::vector<double> samples;
  samples.reserve(chord_length * chords.size());
  for (const auto& chord : chords) {
    for (std::size_t i = 0; i < chord_length; ++i) {
      const double time = static_cast<double>(samples.size()) / rate;
      double value = 0.0;
      for (const int note : chord) {
        for (int partial = 1; partial <= partials; ++partial) {
          value +=
              std::sin(2.0 * std::numbers::pi * partial * midi_frequency(note) * time) / partial;
        }
      }
      samples.push_back(gain * value);
    }
  }
  return samples;
}

// Chords held one after another, each note a sine of equal level.
inline std::vector<double> chord_progression(const std::vector<std::vector<int>>& chords,
                                             double chord_seconds, std::uint32_t rate) {
  return held_chords(chords, chord_seconds, rate, 1, 0.25);
}

// Chords held one after another, each note a bright tone of eight partials
// falling as 1/n, like a sawtooth; the partials sound other pitch classes.
inline std::vector<double> rich_chord_progression(const std::vector<std::vector<int>>& chords,
                                                  double chord_seconds, std::uint32_t rate) {
  return held_chords(chords, chord_seconds, rate, 8, 0.12);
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
