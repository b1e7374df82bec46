#pragma once

#include <string_view>

namespace quenbar::storage {

// The fixed answer vocabularies of the direction questionnaire and the ids of the direction
// catalog, exact and case-sensitive, in the order the questionnaire offers them.
inline constexpr std::string_view kCreativeMoods[] = {
    "uplifting",  "melancholic", "dark",    "warm",  "dreamy",
    "aggressive", "intimate",    "playful", "tense", "calm"};
inline constexpr std::string_view kCreativeEnergies[] = {"low", "medium", "high"};
inline constexpr std::string_view kCreativeGrooves[] = {
    "straight", "swung", "syncopated", "four-on-floor", "half-time", "broken", "free"};
inline constexpr std::string_view kCreativeDensities[] = {"sparse", "balanced", "dense"};
inline constexpr std::string_view kCreativeVocals[] = {"instrumental", "melodic", "rap",
                                                       "spoken",       "chopped", "choir"};
inline constexpr std::string_view kCreativeInstruments[] = {
    "808",    "synth-bass", "live-bass", "electronic-drums", "acoustic-drums", "samples",
    "synths", "piano-keys", "guitars",   "strings",          "pads",           "found-sound"};
inline constexpr std::string_view kCreativeContexts[] = {
    "headphones", "club", "short-video", "live", "background", "focused-listening"};
inline constexpr std::string_view kCreativeDirections[] = {
    "hip-hop",    "trap-drill",       "pop",         "rnb-soul",         "house",
    "techno",     "drum-bass",        "garage-bass", "rock-alternative", "indie-bedroom",
    "lofi-chill", "ambient-cinematic"};

inline constexpr std::size_t kSubgenreIdMaxLength = 80;

// A subgenre id: 1 to 80 of a-z, 0-9 and '-'. Which direction it belongs to is the
// interface's business.
constexpr bool is_subgenre_id(std::string_view id) {
  if (id.empty() || id.size() > kSubgenreIdMaxLength) {
    return false;
  }
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
      return false;
    }
  }
  return true;
}

}  // namespace quenbar::storage
