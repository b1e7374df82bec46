// The settings, session and recent-file records and their JSON form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/error.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/settings/app_settings.hpp"
#include "core/storage/records/settings/current_session.hpp"
#include "core/storage/records/settings/recent_file.hpp"

namespace quenbar::storage {
namespace {

// T cannot be deduced from the text, so callers name the record type. A refusal leaves as an
// exception and fails the test that did not expect it.
template <class T>
T read_text(const char* text) {
  return json::read<T>(json::parse(text));
}

// The counterpart for refusals: it returns the reader's message, or "(read)" when nothing was
// thrown, so an unexpected success shows up as a plain text mismatch.
template <class T>
std::string read_error(const char* text) {
  try {
    json::read<T>(json::parse(text));
  } catch (const json::Error& error) {
    return error.what();
  }
  return "(read)";
}

// Every settings member is optional on input, so "{}" must equal a default-constructed record,
// nested player settings included.
TEST(AppSettingsTest, EmptyObjectReadsAllDefaultsAndWritesEveryMemberInOrder) {
  const AppSettings settings = read_text<AppSettings>("{}");
  EXPECT_EQ(settings, AppSettings{});
  // Defaults are written out in full, and the volumes keep their fraction as 1.0 instead of
  // shrinking to 1.
  EXPECT_EQ(json::write_compact(json::write(settings)),
            R"({"language":"ru","activeSection":"analyzer","interfaceDensity":"comfortable",)"
            R"("reduceMotion":false,"showTechnicalDetailsByDefault":false,"onboardingVersion":0,)"
            R"("referencePlayer":{"trackAVolume":1.0,"referenceBVolume":1.0,)"
            R"("loudnessMatchEnabled":false}})");
}

TEST(AppSettingsTest, MembersReadAndRoundTrip) {
  // The keys are deliberately out of declared order and one unknown member holds a nested object,
  // so the reader has to match by name and skip a whole value.
  const AppSettings settings = read_text<AppSettings>(
      R"({"activeSection":"diagnostics","unknown":{"x":1},"language":"en",
          "referencePlayer":{"trackAVolume":0.1},"interfaceDensity":"compact",
          "reduceMotion":true,"showTechnicalDetailsByDefault":true,"onboardingVersion":3})");
  EXPECT_EQ(settings.active_section, AppSectionId::Diagnostics);
  EXPECT_EQ(settings.language, AppLanguage::En);
  EXPECT_EQ(settings.interface_density, InterfaceDensity::Compact);
  EXPECT_FLOAT_EQ(settings.reference_player.track_a_volume, 0.1f);
  // The player object gave only trackAVolume; its missing members take their own defaults instead
  // of failing the read.
  EXPECT_EQ(settings.reference_player.reference_b_volume, 1.0f);
  EXPECT_FALSE(settings.reference_player.loudness_match_enabled);
  // The unknown key is gone; "diagnostics" is written back unchanged; the volume keeps its
  // 32-bit shortest form.
  EXPECT_EQ(json::write_compact(json::write(settings)),
            R"({"language":"en","activeSection":"diagnostics","interfaceDensity":"compact",)"
            R"("reduceMotion":true,"showTechnicalDetailsByDefault":true,"onboardingVersion":3,)"
            R"("referencePlayer":{"trackAVolume":0.1,"referenceBVolume":1.0,)"
            R"("loudnessMatchEnabled":false}})");
  // The temporary string lives until the read has finished, so handing its c_str() to the helper
  // is valid here.
  EXPECT_EQ(read_text<AppSettings>(json::write_compact(json::write(settings)).c_str()), settings);
}

// An array is also accepted for a record, with values taken by declared position: the first is the
// language, the second the active section. Reordering the members would therefore change what such
// a document means.
TEST(AppSettingsTest, PositionalFormTakesDefaultsForMissingTrailingMembers) {
  const AppSettings settings = read_text<AppSettings>(R"(["en", "bpm"])");
  EXPECT_EQ(settings.language, AppLanguage::En);
  EXPECT_EQ(settings.active_section, AppSectionId::Bpm);
  EXPECT_EQ(settings.interface_density, InterfaceDensity::Comfortable);
  // The nested record takes the positional form on its own too, with the second volume falling
  // back to 1.0.
  const auto player = read_text<ReferencePlayerSettings>("[0.5]");
  EXPECT_EQ(player.track_a_volume, 0.5f);
  EXPECT_EQ(player.reference_b_volume, 1.0f);
}

TEST(AppSettingsTest, RefusesWrongValues) {
  // The pairs pin the exact wording. An enum with two variants lists them with "or", while a
  // longer one says "expected one of". A default covers an absent member only, so an explicit null
  // for reduceMotion is still an error.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"language":"de"})", "unknown variant `de`, expected `en` or `ru`"},
      {R"({"interfaceDensity":"Compact"})",
       "unknown variant `Compact`, expected `comfortable` or `compact`"},
      {R"({"activeSection":"Home"})",
       "unknown variant `Home`, expected one of `home`, `reference`, `analyzer`, `projects`, "
       "`training`, `bpm`, `recent`, `diagnostics`, `settings`"},
      {R"({"reduceMotion":null})", "invalid type: null, expected a boolean"},
      {R"({"onboardingVersion":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"language":"en","language":"ru"})", "duplicate field `language`"},
      {R"({"referencePlayer":{"trackAVolume":"1"}})", "invalid type: string \"1\", expected f32"},
      {"5", "invalid type: integer `5`, expected struct AppSettings"},
  };
  for (const auto& [text, message] : cases) {
    // The message from the nested player settings carries no path, so the input text is added to
    // tell the cases apart.
    EXPECT_EQ(read_error<AppSettings>(text), message) << text;
  }
}

TEST(CurrentSessionTest, MissingPathReadsAsNullAndIsWritten) {
  // An absent path and a default session are the same state, so no session needs no special
  // handling on reading.
  EXPECT_EQ(read_text<CurrentSession>("{}"), CurrentSession{});
  EXPECT_EQ(json::write_compact(json::write(CurrentSession{})), R"({"activePath":null})");
  const auto session = read_text<CurrentSession>(R"({"activePath":"/a.wav"})");
  EXPECT_EQ(session.active_path, "/a.wav");
  EXPECT_EQ(json::write_compact(json::write(session)), R"({"activePath":"/a.wav"})");
}

TEST(RecentFileTest, BothMembersAreRequired) {
  // The time is the largest unsigned 64-bit value, 2^64 - 1. A double cannot hold it exactly, so
  // the checks below would fail if the number passed through floating point in either direction.
  const auto file = read_text<RecentFile>(R"({"addedAtMs":18446744073709551615,"path":"/x"})");
  EXPECT_EQ(file.path, "/x");
  EXPECT_EQ(file.added_at_ms, 18446744073709551615ULL);
  EXPECT_EQ(json::write_compact(json::write(file)),
            R"({"path":"/x","addedAtMs":18446744073709551615})");
  // Unlike the settings, these members have no defaults, so an entry lacking either one is
  // refused.
  EXPECT_EQ(read_error<RecentFile>(R"({"path":"/x"})"), "missing field `addedAtMs`");
  EXPECT_EQ(read_error<RecentFile>(R"({"addedAtMs":1})"), "missing field `path`");
  // A fraction is refused by type, not rounded to 1 or 2.
  EXPECT_EQ(read_error<RecentFile>(R"({"path":"/x","addedAtMs":1.5})"),
            "invalid type: floating point `1.5`, expected u64");
}

}  // namespace
}  // namespace quenbar::storage
