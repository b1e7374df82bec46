// The rules of a production profile, checked per assignment in order.
#include "core/storage/records/production/production_profile_validation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;
using A = ProductionWorkflowArea;
using Daw = ProductionDawId;
using Intent = ProductionProjectIntent;
using Material = ProductionMaterialReadiness;

// Fields not set here keep the record's own defaults, including the profile version, so a case
// that expects success also relies on the default version being a supported one.
ProductionProfileSnapshot profile(Intent intent, std::vector<ProductionWorkflowAssignment> split,
                                  Material material = Material::NotYet) {
  ProductionProfileSnapshot p;
  p.project_intent = intent;
  // The split arrives by value and is moved in, so passing the shared kBeatAreas copies it once
  // and never alters the constant.
  p.workflow_split.assignments = std::move(split);
  p.material_readiness = material;
  return p;
}

// These five areas are a complete split for a beat: one DAW owning them all passes validation.
// Cases that reuse the list cannot fail on coverage, which leaves the rule under test to decide.
const std::vector<A> kBeatAreas = {A::BeatProduction, A::Arrangement, A::Mixing, A::Mastering,
                                   A::Export};

// The expected text goes through the same factory as the real error, so any wording the factory
// adds around the message is matched without being spelled out here.
std::string invalid(const std::string& message) {
  return StorageError::invalid_production_profile(message).what();
}

// A profile may break several rules at once, and the expected message shows which check comes
// first. A beat split of Mixing twice also misses four required areas, yet the repeated area is
// reported, so coverage comes after the area checks. "other twice" has an empty second assignment,
// yet the repeat wins over the emptiness.
TEST(ProductionProfileValidationTest, FirstBrokenRuleDecides) {
  const std::string count = invalid("workflow must contain one or two DAW assignments");
  const std::string daw_twice = invalid("each DAW can appear only once");
  const std::string empty = invalid("every DAW must own at least one workflow area");
  const std::string foreign =
      invalid("workflow contains an area that does not apply to the intent");
  const std::string shared = invalid("each workflow area must belong to exactly one DAW");
  const std::string cover = invalid("workflow does not cover every required area");
  struct Case {
    const char* name;
    // The member hides the helper of the same name only inside Case; the initialisers below sit
    // outside the struct and still call the function.
    ProductionProfileSnapshot profile;
    std::string error;  // empty: valid
  };
  // This differs from the first valid case in the version alone, so nothing but the version check
  // can refuse it.
  ProductionProfileSnapshot version_two = profile(Intent::Beat, {{Daw::Other, kBeatAreas}});
  version_two.profile_version = 2;
  const std::vector<Case> cases = {
      {"other alone owns a beat", profile(Intent::Beat, {{Daw::Other, kBeatAreas}}), ""},
      {"version 2 although valid otherwise", version_two, invalid("unsupported profile version 2")},
      {"no assignment", profile(Intent::Beat, {}), count},
      {"three DAWs",
       profile(Intent::Beat, {{Daw::FlStudio, {A::BeatProduction}},
                              {Daw::LogicPro, {A::Arrangement}},
                              {Daw::Other, {A::Mixing, A::Mastering, A::Export}}}),
       count},
      {"beat with vocals and stems",
       profile(Intent::Beat, {{Daw::Other, kBeatAreas}}, Material::VocalsAndStems),
       invalid("vocal material does not apply to a beat or instrumental")},
      {"instrumental with vocal recordings",
       profile(Intent::Instrumental, {}, Material::VocalRecordings),
       count},  // the count is checked first
      {"beat with stems", profile(Intent::Beat, {{Daw::Other, kBeatAreas}}, Material::Stems), ""},
      {"recording-mix with vocal recordings",
       profile(Intent::RecordingMix,
               {{Daw::LogicPro, {A::VocalRecording, A::VocalEditing}},
                {Daw::AbletonLive, {A::Mixing, A::Mastering, A::Export}}},
               Material::VocalRecordings),
       ""},
      {"other twice", profile(Intent::Beat, {{Daw::Other, {A::BeatProduction}}, {Daw::Other, {}}}),
       daw_twice},
      {"an empty assignment",
       profile(Intent::Beat, {{Daw::Other, kBeatAreas}, {Daw::LogicPro, {}}}), empty},
      {"beat assigning vocal recording although covered",
       profile(Intent::Beat, {{Daw::Other, kBeatAreas}, {Daw::LogicPro, {A::VocalRecording}}}),
       foreign},
      {"an area in both",
       profile(Intent::Beat, {{Daw::Other, kBeatAreas}, {Daw::LogicPro, {A::Export}}}), shared},
      {"an area twice in one", profile(Intent::Beat, {{Daw::Other, {A::Mixing, A::Mixing}}}),
       shared},
      // The first assignment's area fault is found before the second's DAW repeat.
      {"area fault before a later DAW repeat",
       profile(Intent::Beat, {{Daw::Other, {A::VocalEditing}}, {Daw::Other, kBeatAreas}}), foreign},
      {"recording-mix without export",
       profile(Intent::RecordingMix,
               {{Daw::LogicPro, {A::VocalRecording, A::VocalEditing, A::Mixing, A::Mastering}}}),
       cover},
  };
  for (const Case& c : cases) {
    // An empty expected error stands for success, which error_of reports as "(no error)". The
    // comparison is of whole strings, so a failure with the wrong rule is caught as well as a
    // missing failure.
    EXPECT_EQ(error_of([&] { validate_production_profile(c.profile); }),
              c.error.empty() ? "(no error)" : c.error)
        << c.name;
  }
}

// Area order matters to equality and to the written form, but not to validity.
TEST(ProductionProfileRecordTest, WritesDeclaredOrderAndComparesAreasInOrder) {
  // The two DAWs share seven areas with no overlap, and vocal material is allowed for this intent,
  // so the same profile can be validated further down.
  const ProductionProfileSnapshot p =
      profile(Intent::RapTrack,
              {{Daw::FenderStudioPro,
                {A::BeatProduction, A::Arrangement, A::VocalRecording, A::VocalEditing}},
               {Daw::AbletonLive, {A::Mixing, A::Mastering, A::Export}}},
              Material::VocalsAndStems);
  const std::string written = json::write_compact(json::write(p));
  // The whole text is compared, so renaming a key, reordering members or changing the default
  // stage, budget or experience level breaks this expectation.
  EXPECT_EQ(
      written,
      R"({"profileVersion":1,"projectIntent":"rap-track","productionStage":"idea","workflowSplit":{"assignments":[{"dawId":"fender-studio-pro","areas":["beat-production","arrangement","vocal-recording","vocal-editing"]},{"dawId":"ableton-live","areas":["mixing","mastering","export"]}]},"pluginBudget":"stock-only","experienceLevel":"beginner","materialReadiness":"vocals-and-stems"})");
  EXPECT_EQ(json::read<ProductionProfileSnapshot>(json::parse(written)), p);
  ProductionProfileSnapshot swapped = p;
  // The second assignment becomes mastering, mixing, export: the same set of areas in another
  // order.
  std::swap(swapped.workflow_split.assignments[1].areas[0],
            swapped.workflow_split.assignments[1].areas[1]);
  EXPECT_NE(swapped, p);
  // Validation still accepts the swapped profile, because coverage and ownership do not depend on
  // the order inside an assignment.
  EXPECT_EQ(error_of([&] { validate_production_profile(swapped); }), "(no error)");
}

}  // namespace
}  // namespace quenbar::storage
