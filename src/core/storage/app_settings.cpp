/*
 * Converts the interface settings to and from JSON values. Each enum goes through one table of
 * names that serves both directions, so what is written is what can be read. The structs name
 * their members one at a time, and AppSettings reaches its enums and the nested player settings
 * through the overloads here. Reading accepts absent members, while writing puts out each one,
 * even at its default.
 */
#include "core/storage/app_settings.hpp"

#include "core/json/record.hpp"

namespace quenbar::storage {

namespace {

// The text is the stored form, so renaming a string changes what saved settings must contain, and
// a new enumerator needs a row here to be read or written.
constexpr json::Variant<AppLanguage> kLanguages[] = {
    {"en", AppLanguage::En},
    {"ru", AppLanguage::Ru},
};

constexpr json::Variant<AppSectionId> kSections[] = {
    {"home", AppSectionId::Home},         {"reference", AppSectionId::Reference},
    {"analyzer", AppSectionId::Analyzer}, {"projects", AppSectionId::Projects},
    {"training", AppSectionId::Training}, {"bpm", AppSectionId::Bpm},
    {"recent", AppSectionId::Recent},     {"diagnostics", AppSectionId::Diagnostics},
    {"settings", AppSectionId::Settings},
};

constexpr json::Variant<InterfaceDensity> kDensities[] = {
    {"comfortable", InterfaceDensity::Comfortable},
    {"compact", InterfaceDensity::Compact},
};

}  // namespace

void from_json(const json::Value& value, AppLanguage& out) {
  out = json::read_variant(value, kLanguages);
}

json::Value to_json(AppLanguage language) {
  return json::write_variant(language, kLanguages);
}

void from_json(const json::Value& value, AppSectionId& out) {
  out = json::read_variant(value, kSections);
}

json::Value to_json(AppSectionId section) {
  return json::write_variant(section, kSections);
}

void from_json(const json::Value& value, InterfaceDensity& out) {
  out = json::read_variant(value, kDensities);
}

json::Value to_json(InterfaceDensity density) {
  return json::write_variant(density, kDensities);
}

void from_json(const json::Value& value, ReferencePlayerSettings& out) {
  // A fresh object supplies the fallbacks, so they are set in one place, the struct itself:
  // without trackAVolume the member becomes 1.0, whatever `out` held before.
  const ReferencePlayerSettings defaults;
  json::ObjectReader reader(value, "ReferencePlayerSettings");
  reader.defaulted("trackAVolume", out.track_a_volume, defaults.track_a_volume)
      .defaulted("referenceBVolume", out.reference_b_volume, defaults.reference_b_volume)
      .defaulted("loudnessMatchEnabled", out.loudness_match_enabled,
                 defaults.loudness_match_enabled);
  reader.finish();
}

json::Value to_json(const ReferencePlayerSettings& settings) {
  json::Value out = json::Value::object();
  out.set("trackAVolume", settings.track_a_volume)
      .set("referenceBVolume", settings.reference_b_volume)
      .set("loudnessMatchEnabled", settings.loudness_match_enabled);
  return out;
}

void from_json(const json::Value& value, AppSettings& out) {
  // With no language the result is Ru and with no activeSection it is Analyzer: the struct's
  // initial values, not the first enumerators.
  const AppSettings defaults;
  json::ObjectReader reader(value, "AppSettings");
  reader.defaulted("language", out.language, defaults.language)
      .defaulted("activeSection", out.active_section, defaults.active_section)
      .defaulted("interfaceDensity", out.interface_density, defaults.interface_density)
      .defaulted("reduceMotion", out.reduce_motion, defaults.reduce_motion)
      .defaulted("showTechnicalDetailsByDefault", out.show_technical_details_by_default,
                 defaults.show_technical_details_by_default)
      .defaulted("onboardingVersion", out.onboarding_version, defaults.onboarding_version)
      .defaulted("referencePlayer", out.reference_player, defaults.reference_player);
  reader.finish();
}

// The keys must match those from_json reads. An absent member quietly takes its default, so a key
// renamed on one side alone would not bring the saved value back.
json::Value to_json(const AppSettings& settings) {
  json::Value out = json::Value::object();
  out.set("language", to_json(settings.language))
      .set("activeSection", to_json(settings.active_section))
      .set("interfaceDensity", to_json(settings.interface_density))
      .set("reduceMotion", settings.reduce_motion)
      .set("showTechnicalDetailsByDefault", settings.show_technical_details_by_default)
      .set("onboardingVersion", settings.onboarding_version)
      .set("referencePlayer", to_json(settings.reference_player));
  return out;
}

}  // namespace quenbar::storage
