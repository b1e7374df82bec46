// The form rules of a creative brief, in the order they are checked.
#include "core/storage/records/creative/creative_brief_validation.hpp"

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
using Role = CreativeRecommendationRole;

// Tests which rule answers when a creative brief breaks several, and how a brief is turned into
// JSON and back. Both tests start from one valid draft. Each row of the rule table changes its own
// copy and gives the complete message it expects, so a row with two faults fixes the order of two
// checks. The record test writes the same draft out, reads it back, and then reads small
// hand-written choices, good and bad.
CreativeBriefDraft valid_brief() {
  CreativeBriefDraft brief;
  // The values are positional: moods, energy, grooves, density, vocals, instruments, contexts. The
  // two version numbers keep their defaults, which the JSON below shows as 1.
  brief.answers = {{"warm", "dreamy"}, "medium",        {"swung"},     "balanced",
                   {"melodic"},        {"808", "pads"}, {"headphones"}};
  // The roles stand in the required order, the directions differ and one choice has no subgenre.
  // Rows that change a single thing rely on all the rest being valid.
  brief.choices = {{Role::Foundation, "rnb-soul", "neo-soul"},
                   {Role::Influence, "lofi-chill", std::nullopt},
                   {Role::Experiment, "ambient-cinematic", "drone-2"}};
  return brief;
}

// Takes the text from the error type itself, so a row names only the rule and not the words put
// round it.
std::string invalid(const std::string& message) {
  return StorageError::invalid_creative_brief(message).what();
}

TEST(CreativeBriefValidationTest, FirstBrokenRuleDecides) {
  // The change edits the draft in place, through the reference it is given.
  struct Case {
    const char* name;
    std::function<void(CreativeBriefDraft&)> change;
    std::string error;  // empty: valid
  };
  const std::string order = invalid("choices must use foundation, influence and experiment order");
  const std::string three = invalid("choices must contain exactly three roles");
  const std::string unique = invalid("choice directions must be unique");
  const std::string subgenre = invalid("subgenre ID has an invalid format");
  // Subgenres are checked for their form, not against their direction: uk-drill passes under
  // rnb-soul, and so does a word of 80 letters. Empty text, 81 letters, a capital, an underscore
  // or a space are refused.
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, ""},
      {"both versions 2: the brief's is reported",
       [](auto& b) { b.brief_version = 2, b.catalog_version = 2; },
       invalid("unsupported brief version 2")},
      {"catalog version", [](auto& b) { b.catalog_version = 7; },
       invalid("unsupported catalog version 7")},
      {"no mood", [](auto& b) { b.answers.moods.clear(); },
       invalid("moods must contain 1-3 values")},
      {"four moods, one unknown: the count first",
       [](auto& b) {
         // The fourth word is unknown as well, but the values are not looked at while their number
         // is wrong.
         b.answers.moods = {"calm", "dark", "warm", "sleepy"};
       },
       invalid("moods must contain 1-3 values")},
      {"repeat before an unknown word",
       [](auto& b) {
         // The values are checked one after the other: the second "calm" is met before "sleepy" is
         // reached.
         b.answers.moods = {"calm", "calm", "sleepy"};
       },
       invalid("moods contains duplicate values")},
      {"unknown word before a repeat",
       [](auto& b) {
         // The same words in another order give the other message. A search for repeats over the
         // whole list first would report the duplicate here too.
         b.answers.moods = {"sleepy", "calm", "calm"};
       },
       invalid("moods contains an unknown value: sleepy")},
      {"energy is case-sensitive", [](auto& b) { b.answers.energy = "Medium"; },
       invalid("energy contains an unknown value: Medium")},
      {"three grooves",
       [](auto& b) {
         b.answers.grooves = {"swung", "broken", "free"};
       },
       invalid("grooves must contain 1-2 values")},
      {"density", [](auto& b) { b.answers.density = "thick"; },
       invalid("density contains an unknown value: thick")},
      {"vocals",
       [](auto& b) {
         b.answers.vocals = {"rap", "rap"};
       },
       invalid("vocals contains duplicate values")},
      {"a fifth instrument",
       [](auto& b) {
         b.answers.instruments = {"808", "pads", "synths", "guitars", "strings"};
       },
       invalid("instruments must contain 1-4 values")},
      {"four instruments",
       [](auto& b) {
         b.answers.instruments = {"808", "pads", "synths", "samples"};
       },
       ""},
      {"contexts", [](auto& b) { b.answers.contexts = {"car"}; },
       invalid("contexts contains an unknown value: car")},
      {"two choices with wrong roles too",
       [](auto& b) {
         // Two choices are left and the first has the wrong role, yet the number is answered
         // before the roles are looked at.
         b.choices.pop_back();
         b.choices[0].role = Role::Experiment;
       },
       three},
      {"four choices", [](auto& b) { b.choices.push_back(b.choices[0]); }, three},
      {"influence first", [](auto& b) { std::swap(b.choices[0].role, b.choices[1].role); }, order},
      // All four checks of the first choice come before any check of the second.
      {"first choice's direction before second choice's role",
       [](auto& b) { b.choices[0].direction_id = "polka", b.choices[1].role = Role::Foundation; },
       invalid("choice direction contains an unknown value: polka")},
      {"first choice's subgenre before second choice's role",
       [](auto& b) { b.choices[0].subgenre_id = "", b.choices[1].role = Role::Foundation; },
       subgenre},
      {"influence repeats the foundation", [](auto& b) { b.choices[1].direction_id = "rnb-soul"; },
       unique},
      {"influence outside the catalog", [](auto& b) { b.choices[1].direction_id = "Pop"; },
       invalid("choice direction contains an unknown value: Pop")},
      {"experiment repeats the influence",
       [](auto& b) { b.choices[2].direction_id = "lofi-chill"; }, unique},
      {"subgenre of 80 letters", [](auto& b) { b.choices[1].subgenre_id = std::string(80, 'a'); },
       ""},
      {"subgenre of 81 letters", [](auto& b) { b.choices[1].subgenre_id = std::string(81, 'a'); },
       subgenre},
      {"empty subgenre", [](auto& b) { b.choices[2].subgenre_id = ""; }, subgenre},
      {"upper-case subgenre", [](auto& b) { b.choices[2].subgenre_id = "Neo-soul"; }, subgenre},
      {"underscore", [](auto& b) { b.choices[2].subgenre_id = "neo_soul"; }, subgenre},
      {"space", [](auto& b) { b.choices[2].subgenre_id = "neo soul"; }, subgenre},
      {"another direction's subgenre", [](auto& b) { b.choices[0].subgenre_id = "uk-drill"; }, ""},
  };
  for (const Case& c : cases) {
    // A new draft for each row keeps the changes of one row out of the next.
    CreativeBriefDraft brief = valid_brief();
    c.change(brief);
    // error_of gives "(no error)" when the call returns normally, so an empty expected text is
    // translated to that.
    EXPECT_EQ(error_of([&] { validate_creative_brief(brief); }),
              c.error.empty() ? "(no error)" : c.error)
        << c.name;
  }
}

TEST(CreativeBriefRecordTest, WritesDeclaredOrderAndReadsStrictly) {
  const std::string written = json::write_compact(json::write(valid_brief()));
  // Comparing text rather than parsed values also fixes the order of the members, and shows that
  // an absent subgenre is written as null instead of being left out.
  EXPECT_EQ(
      written,
      R"({"briefVersion":1,"catalogVersion":1,"answers":{"moods":["warm","dreamy"],"energy":"medium","grooves":["swung"],"density":"balanced","vocals":["melodic"],"instruments":["808","pads"],"contexts":["headphones"]},"choices":[{"role":"foundation","directionId":"rnb-soul","subgenreId":"neo-soul"},{"role":"influence","directionId":"lofi-chill","subgenreId":null},{"role":"experiment","directionId":"ambient-cinematic","subgenreId":"drone-2"}]})");
  EXPECT_EQ(json::read<CreativeBriefDraft>(json::parse(written)), valid_brief());

  // A missing subgenre reads as none; positional forms read too.
  EXPECT_EQ(json::read<CreativeDirectionChoice>(
                json::parse(R"({"directionId":"pop","role":"influence","extra":1})")),
            (CreativeDirectionChoice{Role::Influence, "pop", std::nullopt}));
  // An array is read by position, role and then direction; the missing third item reads as no
  // subgenre.
  EXPECT_EQ(json::read<CreativeDirectionChoice>(json::parse(R"(["experiment","pop"])")),
            (CreativeDirectionChoice{Role::Experiment, "pop", std::nullopt}));

  // Returns a fixed text when nothing is thrown, so wrongly accepted input shows up as a failed
  // comparison.
  const auto read_error = [](const std::string& text) {
    try {
      json::read<CreativeDirectionChoice>(json::parse(text));
    } catch (const json::Error& error) {
      return std::string(error.what());
    }
    return std::string("(no error)");
  };
  // Role names must match exactly, capitals included.
  EXPECT_EQ(read_error(R"({"role":"Foundation","directionId":"pop"})"),
            "unknown variant `Foundation`, expected one of `foundation`, `influence`, "
            "`experiment`");
  // The repeat is refused although the two values differ: neither the first nor the last one wins.
  EXPECT_EQ(read_error(R"({"role":"influence","directionId":"pop","directionId":"house"})"),
            "duplicate field `directionId`");
  // Unlike subgenreId, the direction has no fallback when its key is absent.
  EXPECT_EQ(read_error(R"({"role":"influence"})"), "missing field `directionId`");
}

}  // namespace
}  // namespace quenbar::storage
