/*
 * Derives the figures that set two finished snapshots side by side: a difference per named band
 * and one overall gain. The loop follows spectrum_bands, not the snapshots, so the result has an
 * entry for each named band in that fixed order. Both snapshots are then moved into the result.
 */
#include "core/audio/spectrum/spectrum_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/audio/numeric/rounding.hpp"
#include "core/audio/spectrum/spectrum_analysis.hpp"

namespace quenbar::audio::spectrum {
namespace {

const SpectrumBand* find_band(const SpectrumSnapshot& snapshot, std::string_view id) {
  const auto found = std::find_if(snapshot.bands.begin(), snapshot.bands.end(),
                                  [&](const SpectrumBand& band) { return band.id == id; });
  return found == snapshot.bands.end() ? nullptr : &*found;
}

}  // namespace

SpectrumComparisonResult build_spectrum_comparison(SpectrumSnapshot a, SpectrumSnapshot b) {
  SpectrumComparisonResult result;
  for (const BandEdges& edges : spectrum_bands) {
    SpectrumBandDifference difference{std::string(edges.id), std::nullopt};
    const SpectrumBand* band_a = find_band(a, edges.id);
    const SpectrumBand* band_b = find_band(b, edges.id);
    if (band_a != nullptr && band_b != nullptr && band_a->relative_db && band_b->relative_db) {
      // Stays empty if either side lacks the band. Subtracting two rounded doubles can leave a
      // binary residue, hence the second rounding.
      difference.difference_db =
          numeric::round_to_hundredth(*band_a->relative_db - *band_b->relative_db);
    }
    result.band_differences.push_back(std::move(difference));
  }
  // Levels of -20 for a and -14 for b give +6, the gain to add to a.
  result.a_to_b_level_match_db = numeric::round_to_hundredth(b.level_dbfs - a.level_dbfs);
  result.a = std::move(a);
  result.b = std::move(b);
  return result;
}

}  // namespace quenbar::audio::spectrum
