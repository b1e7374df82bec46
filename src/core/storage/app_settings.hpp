/*
 * Holds the interface's saved settings as plain comparable structs, with their JSON conversions.
 * The initial values matter beyond construction: from_json uses them for members the stored text
 * leaves out, so changing one also changes how partial settings read.
 */
#pragma once

#include <cstdint>

#include "core/json/value.hpp"

namespace quenbar::storage {

// Saved by name, not by number, so the enumerators can be reordered without affecting stored
// settings.
enum class AppLanguage { En, Ru };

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

  // Volumes compare exactly, with no tolerance, and a NaN volume makes even a copy unequal to its
  // source.
  friend bool operator==(const ReferencePlayerSettings&, const ReferencePlayerSettings&) = default;
};

struct AppSettings {
  AppLanguage language = AppLanguage::Ru;
  AppSectionId active_section = AppSectionId::Analyzer;
  InterfaceDensity interface_density = InterfaceDensity::Comfortable;
  bool reduce_motion = false;
  bool show_technical_details_by_default = false;
  std::uint32_t onboarding_version = 0;
  ReferencePlayerSettings reference_player;

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

void from_json(const json::Value& value, AppLanguage& out);
json::Value to_json(AppLanguage language);
void from_json(const json::Value& value, AppSectionId& out);
json::Value to_json(AppSectionId section);
void from_json(const json::Value& value, InterfaceDensity& out);
json::Value to_json(InterfaceDensity density);

// Every member may be absent (it takes its default); a present member must have its type.
void from_json(const json::Value& value, ReferencePlayerSettings& out);
json::Value to_json(const ReferencePlayerSettings& settings);
void from_json(const json::Value& value, AppSettings& out);
json::Value to_json(const AppSettings& settings);

}  // namespace quenbar::storage
