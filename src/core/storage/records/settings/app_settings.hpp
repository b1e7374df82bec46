/*
 * Holds the application settings, their defaults and their JSON form. The member initialisers also
 * serve as the values that missing keys take on reading, so changing one changes what settings
 * stored without that key read as. Each enum has a table pairing its values with JSON texts, which
 * json_variants supplies by tag, and the player settings are nested as a record of their own.
 */
#pragma once

#include <cstdint>

#include "core/json/record.hpp"

namespace quenbar::storage {

enum class AppLanguage { En, Ru };

// A new section also needs its text in kSections, since the JSON form is taken from that table and
// not from the order here.
enum class AppSectionId {
  Home,
  Reference,
  Analyzer,
  Projects,
  Training,
  Bpm,
  Recent,
  Diagnostics,
  Settings,
};

enum class InterfaceDensity { Comfortable, Compact };

// The Compare workspace's saved player settings. Volumes are not limited.
struct ReferencePlayerSettings {
  float track_a_volume = 1.0f;
  float reference_b_volume = 1.0f;
  bool loudness_match_enabled = false;

  // Compares the volumes as floats, so settings holding a NaN volume are unequal even to
  // themselves.
  friend bool operator==(const ReferencePlayerSettings&, const ReferencePlayerSettings&) = default;
};

struct AppSettings {
  AppLanguage language = AppLanguage::Ru;
  AppSectionId active_section = AppSectionId::Analyzer;
  InterfaceDensity interface_density = InterfaceDensity::Comfortable;
  bool reduce_motion = false;
  bool show_technical_details_by_default = false;
  // A missing key reads as 0, so it cannot be told from a stored 0.
  std::uint32_t onboarding_version = 0;
  ReferencePlayerSettings reference_player;

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

inline constexpr json::Variant<AppLanguage> kLanguages[] = {
    {"en", AppLanguage::En},
    {"ru", AppLanguage::Ru},
};
// Returns the array by reference, which keeps its length in the type; returned by plain auto it
// would decay to a pointer.
constexpr const auto& json_variants(json::Tag<AppLanguage>) {
  return kLanguages;
}

inline constexpr json::Variant<AppSectionId> kSections[] = {
    {"home", AppSectionId::Home},         {"reference", AppSectionId::Reference},
    {"analyzer", AppSectionId::Analyzer}, {"projects", AppSectionId::Projects},
    {"training", AppSectionId::Training}, {"bpm", AppSectionId::Bpm},
    {"recent", AppSectionId::Recent},     {"diagnostics", AppSectionId::Diagnostics},
    {"settings", AppSectionId::Settings},
};
constexpr const auto& json_variants(json::Tag<AppSectionId>) {
  return kSections;
}

inline constexpr json::Variant<InterfaceDensity> kDensities[] = {
    {"comfortable", InterfaceDensity::Comfortable},
    {"compact", InterfaceDensity::Compact},
};
constexpr const auto& json_variants(json::Tag<InterfaceDensity>) {
  return kDensities;
}

// Every member may be absent (it takes its default); a present member must have its type.
inline auto json_record(json::Tag<ReferencePlayerSettings>) {
  using S = ReferencePlayerSettings;
  // The quoted keys are the stored names: a C++ member can be renamed freely, but after a key is
  // renamed, values stored under the old one no longer reach the member, which reads as its
  // default.
  return json::record("ReferencePlayerSettings",
                      json::defaulted("trackAVolume", &S::track_a_volume),
                      json::defaulted("referenceBVolume", &S::reference_b_volume),
                      json::defaulted("loudnessMatchEnabled", &S::loudness_match_enabled));
}

// An object holding only "language": "en" reads as English with the Analyzer section, comfortable
// density and the other defaults. A new member has to be listed here as well, or it is neither
// written nor read.
inline auto json_record(json::Tag<AppSettings>) {
  using S = AppSettings;
  return json::record(
      "AppSettings", json::defaulted("language", &S::language),
      json::defaulted("activeSection", &S::active_section),
      json::defaulted("interfaceDensity", &S::interface_density),
      json::defaulted("reduceMotion", &S::reduce_motion),
      json::defaulted("showTechnicalDetailsByDefault", &S::show_technical_details_by_default),
      json::defaulted("onboardingVersion", &S::onboarding_version),
      json::defaulted("referencePlayer", &S::reference_player));
}

using json::from_json;
using json::to_json;

}  // namespace quenbar::storage

// Compiled once, in settings_storage.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::AppSettings);
