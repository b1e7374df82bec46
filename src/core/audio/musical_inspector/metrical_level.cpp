#include "core/audio/musical_inspector/metrical_level.hpp"

#include <algorithm>
#include <cmath>

#include "core/audio/musical_inspector/tempo_estimation.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

// Beat rates spread about 120 BPM; an octave off is nearly three times less likely.
constexpr double prior_centre_bpm = 120.0;
constexpr double prior_octaves = 0.7;

// Bars this many times stronger move a dotted pulse to the binary level.
constexpr double bar_margin = 1.5;
// Halving asks the evidence for as much as the accent alone must give
// without a kit: onsets on the slower beats two and a half times stronger.
constexpr double halving_level = 2.5;
// The snare's repeat every two beats outweighs the whole curve's accent this
// many times, and a kick followed by a snare a beat later half as much; that
// backbeat alone doubles a pulse split once, at twice the weight.
constexpr double snare_weight = 3.0;
constexpr double backbeat_weight = 0.5;
constexpr double backbeat_doubling_weight = 2.0;
// A snare that repeats with one pulse less than this share as well as with
// the bar of four marks bars, not a backbeat.
constexpr double bar_snare_share = 0.25;
// Chords that change again a bar later at one level a quarter more surely than
// at another say nothing; beyond that they count up to twice as sure. A song
// may hold each chord for two bars, which looks like a chord a bar at half
// the tempo, so the chords only tip a close decision.
constexpr double chord_ratio_noise = 1.25;
constexpr double chord_ratio_limit = 2.0;

double log_prior(double bpm) {
  const double octaves = std::log2(bpm / prior_centre_bpm);
  return -octaves * octaves / (2.0 * prior_octaves * prior_octaves);
}

// Logarithm of a correlation or accent, a vanishing one counted as a thousandth.
double log_evidence(double value) {
  return std::log(std::fmax(value, 1e-3));
}

// How much more surely the chords change again a bar of four beats later at
// `to` than at `from`, as a logarithm; 0 where the music's chords are not known.
// Chords that change every bar at some level repeat a bar later there and at
// every slower level, but not half a bar later: this only ever speaks against
// a level twice too fast.
double chord_evidence(const KitEvidence& kit, double from, double to) {
  if (!kit.chord_bars_at) {
    return 0.0;
  }
  const double ratio = log_evidence(kit.chord_bars_at(to)) - log_evidence(kit.chord_bars_at(from));
  const double beyond_noise = std::fmax(std::abs(ratio) - std::log(chord_ratio_noise), 0.0);
  return std::copysign(std::fmin(beyond_noise, std::log(chord_ratio_limit)), ratio);
}

}  // namespace

double binary_pulse(double pulse, const std::function<double(double)>& correlation_at) {
  // A dotted pulse may repeat more strongly than the beat itself, but its bars
  // do not.
  const auto bars = [&](double bpm) {
    return std::fmax(correlation_at(bpm / 4.0), correlation_at(bpm / 3.0));
  };
  double strongest_bars = bars(pulse) * bar_margin;
  double binary = pulse;
  for (const double factor : {1.5, 0.75}) {
    const double bpm = pulse * factor;
    if (bpm >= min_tempo_bpm && bpm <= max_pulse_bpm && bars(bpm) > strongest_bars) {
      strongest_bars = bars(bpm);
      binary = bpm;
    }
  }
  return binary;
}

// Hats accent the beat and subdivide it: a pulse split twice is doubled unless
// the hats' accents, with the prior, favour the pulse itself by a third; split
// three times, it is doubled again on the same terms. Where the snare comes
// round only with the bar of four pulses, the pulse is a half-time beat and
// kept: its double would put the snare eight beats apart. A
// backbeat's snare repeats every two beats: a pulse is halved where its onsets
// alternate strong and weak and the snare repeats every two of the slower
// beats rather than every two pulses, weighed with the prior. A pulse split
// once is doubled where its kicks are followed by snares half a pulse later
// rather than a whole one. Each choice also hears the chords: a level whose
// chords do not change again a bar later is twice too fast.
double level_from_kit(double pulse, int splits, const std::function<double(double)>& accent_at,
                      const KitEvidence& kit) {
  const auto hats_double = [&](double level) {
    return log_evidence(kit.hat_accent_at(2.0 * level)) - log_evidence(kit.hat_accent_at(level)) +
               log_prior(2.0 * level) - log_prior(level) + chord_evidence(kit, level, 2.0 * level) >
           -std::log(4.0 / 3.0);
  };
  const auto snare_marks_bars = [&](double level) {
    return kit.snare_correlation_at(level) <
           bar_snare_share * kit.snare_correlation_at(level / 4.0);
  };
  if (splits >= 2 && hats_double(pulse)) {
    if (snare_marks_bars(pulse)) {
      return pulse;
    }
    return splits >= 3 && hats_double(2.0 * pulse) && !snare_marks_bars(2.0 * pulse) ? 4.0 * pulse
                                                                                     : 2.0 * pulse;
  }
  const double backbeat = log_evidence(kit.backbeat_at(pulse));
  const double half = pulse / 2.0;
  if (half >= min_tempo_bpm) {
    const double snare = log_evidence(kit.snare_correlation_at(half / 2.0)) -
                         log_evidence(kit.snare_correlation_at(pulse / 2.0));
    const double evidence = log_evidence(accent_at(half)) + log_prior(half) - log_prior(pulse) +
                            snare_weight * snare +
                            backbeat_weight * (log_evidence(kit.backbeat_at(half)) - backbeat) +
                            chord_evidence(kit, pulse, half);
    if (evidence >= std::log(halving_level)) {
      return half;
    }
  }
  const double twice = 2.0 * pulse;
  if (splits >= 1 && twice <= max_tempo_bpm &&
      backbeat_doubling_weight * (log_evidence(kit.backbeat_at(twice)) - backbeat) +
              log_prior(twice) - log_prior(pulse) + chord_evidence(kit, pulse, twice) >
          0.0) {
    return twice;
  }
  return pulse;
}

}  // namespace quenbar::audio::musical_inspector
