// The history records: strict reading, defaults, and the canonical written form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/error.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/records/history/history_fixture.hpp"

namespace quenbar::storage {
namespace {

using Change = std::function<void(json::Value&)>;

// Removes every member with the key.
void erase(json::Value& object, std::string_view key) {
  // Keeps the order of the remaining members, and does nothing when the key is absent.
  std::erase_if(object.as_object(), [key](const auto& member) { return member.first == key; });
}

// Erasing first means that the object ends up with one member of this name, whether it had none or
// several before.
void replace(json::Value& object, std::string_view key, json::Value value) {
  erase(object, key);
  object.set(std::string(key), std::move(value));
}

// The key is captured by value, so the returned change can sit in a case table after the argument
// is gone.
Change without(std::string key) {
  return [key](json::Value& v) { erase(v, key); };
}

// Takes the new value as JSON text, parsed when the change runs. A string therefore needs its own
// quotes: R"("8.7")" sets a text, while 70000 sets a number.
Change with(std::string key, std::string raw) {
  return [key, raw](json::Value& v) { replace(v, key, json::parse(raw)); };
}

// Applies a change to the value of a member instead of to the object itself. Calls nest, so
// in("exportCheck", in("findings", ...)) reaches the list inside the check. The member must exist,
// because the found pointer is dereferenced directly.
Change in(std::string key, Change change) {
  return [key, change](json::Value& v) { change(*v.find(key)); };
}

// Turns a read into a comparable string: "ok", or the message of the json::Error. Parsing happens
// inside the try block too, so a refusal from either stage is reported the same way. The record
// that was read is thrown away.
template <class T>
std::string read_outcome(const std::string& text) {
  try {
    json::read<T>(json::parse(text));
    return "ok";
  } catch (const json::Error& error) {
    return error.what();
  }
}

// Starts from a newly written sample each time, so one case cannot affect another, and returns
// text so that the reading tests pass through the parser as well.
std::string entry_text(const Change& change) {
  json::Value value = json::write(testing::sample_entry());
  change(value);
  return json::write_compact(value);
}

// A change to a valid record and what read_outcome must then return, either "ok" or the exact
// error message.
struct Case {
  const char* name;
  Change change;
  std::string outcome;
};

TEST(HistoryRecordsTest, EntryReadingRules) {
  const json::Value u64_max = json::parse("18446744073709551615");
  // The edges of the number types are tried from both sides. 18446744073709551615 is the largest
  // u64 and reads; one more no longer fits an integer, is parsed as floating point and is refused
  // for its type. A negative integer has the right type but a wrong value, hence the other
  // wording. 5.0 is refused although it is whole. Null is not the same as a missing key:
  // appVersion may be left out but may not be null, while actualValue may be null but not left
  // out.
  const std::vector<Case> cases = {
      {"complete", [](json::Value&) {}, "ok"},
      {"unknown key", with("later", R"({"a":1})"), "ok"},
      {"missing id", without("id"), "missing field `id`"},
      {"missing analysis", without("analysis"), "missing field `analysis`"},
      {"score as text", with("score", R"("8.7")"), R"(invalid type: string "8.7", expected f64)"},
      {"path as number", with("path", "1"), "invalid type: integer `1`, expected a string"},
      {"created at u64 max", with("createdAtMs", "18446744073709551615"), "ok"},
      {"created at beyond u64", with("createdAtMs", "18446744073709551616"),
       "invalid type: floating point `1.8446744073709552e19`, expected u64"},
      {"created at negative", with("createdAtMs", "-1"),
       "invalid value: integer `-1`, expected u64"},
      {"created at with fraction", with("createdAtMs", "5.0"),
       "invalid type: floating point `5.0`, expected u64"},
      {"null app version", with("appVersion", "null"), "invalid type: null, expected a string"},
      {"null rules", with("triggeredRules", "null"), "invalid type: null, expected a sequence"},
      {"entry as array", [](json::Value& v) { v = json::Value::array({v}); },
       "invalid type: sequence, expected struct AnalysisHistoryEntry"},
      {"rule without actualValue",
       in("triggeredRules", [](json::Value& rules) { erase(rules.as_array()[0], "actualValue"); }),
       "missing field `actualValue`"},
      {"rule with null actualValue",
       in("triggeredRules",
          [](json::Value& rules) { replace(rules.as_array()[0], "actualValue", json::Value()); }),
       "ok"},
      {"file info channels beyond u16", in("fileInfo", with("channels", "70000")),
       "invalid value: integer `70000`, expected u16"},
      {"file info size negative", in("fileInfo", with("fileSizeBytes", "-1")),
       "invalid value: integer `-1`, expected u64"},
      {"file info free format", in("fileInfo", with("format", R"("ogg vorbis")")), "ok"},
      {"replacement value not text",
       in("exportCheck", in("findings",
                            [](json::Value& f) {
                              // Replacements map names to texts, so the number 1 is refused
                              // instead of being converted.
                              replace(f.as_array()[0], "replacements", json::parse(R"({"a":1})"));
                            })),
       "invalid type: integer `1`, expected a string"},
      {"export count negative", in("exportCheck", with("passedCount", "-2")),
       "invalid value: integer `-2`, expected u64"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_outcome<AnalysisHistoryEntry>(entry_text(c.change)), c.outcome) << c.name;
  }
}

// Record members and free-form members differ here: a repeated record field is an error at the top
// level and in nested records, while a repeated replacement name is accepted.
TEST(HistoryRecordsTest, KeyGivenTwiceRefusesTheWholeRecord) {
  const std::string text = entry_text([](json::Value&) {});
  // substr(1) drops the opening brace, which the prefix supplies again together with a first
  // score. The entry's own score then comes second and triggers the error.
  EXPECT_EQ(read_outcome<AnalysisHistoryEntry>(R"({"score":1,)" + text.substr(1)),
            "duplicate field `score`");
  // Inside a nested record too; a free-form value keeps the last of a repeated name.
  std::string nested = text;
  // 14 is the length of "rate":"48000" with its quotes, so the whole member gives way to two
  // members of the same name.
  nested.replace(nested.find(R"("rate":"48000")"), 14, R"("rate":"1","rate":"2")");
  EXPECT_EQ(read_outcome<AnalysisHistoryEntry>(nested), "ok");
  const AnalysisHistoryEntry read = json::read<AnalysisHistoryEntry>(json::parse(nested));
  // The later of the two values wins.
  EXPECT_EQ(read.export_check->findings[0].replacements.at("rate"), "2");
  std::string doubled_info = text;
  // The 8 characters of the key and its colon are replaced by a complete member and the key again,
  // so the original codec value follows as the second one.
  doubled_info.replace(doubled_info.find(R"("codec":)"), 8, R"("codec":"x","codec":)");
  EXPECT_EQ(read_outcome<AnalysisHistoryEntry>(doubled_info), "duplicate field `codec`");
}

TEST(HistoryRecordsTest, NineRequiredKeysReadWithDefaultsAndWriteAllFifteen) {
  json::Value value = json::write(testing::sample_entry());
  // Removing these six of the fifteen keys leaves the nine that a stored entry cannot do without.
  for (const char* key : {"fileInfo", "triggeredRules", "primaryRecommendationKey", "exportCheck",
                          "appVersion", "scoringVersion"}) {
    erase(value, key);
  }
  // An unknown key is accepted on reading but not kept, which the list of written keys below
  // shows.
  value.set("extra", 1);
  const auto entry = json::read<AnalysisHistoryEntry>(value);
  EXPECT_FALSE(entry.file_info.has_value());
  EXPECT_TRUE(entry.triggered_rules.empty());
  EXPECT_FALSE(entry.primary_recommendation_key.has_value());
  EXPECT_FALSE(entry.export_check.has_value());
  EXPECT_EQ(entry.app_version, "unknown");
  EXPECT_EQ(entry.scoring_version, "legacy-1");

  // Collected in the order of the written object, so the comparison checks the order as well as
  // the set of keys.
  std::vector<std::string> keys;
  const json::Value written_entry = json::write(entry);
  for (const auto& [key, member] : written_entry.as_object()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "path", "fileName", "format", "targetId", "score",
                                            "status", "createdAtMs", "analysis", "fileInfo",
                                            "triggeredRules", "primaryRecommendationKey",
                                            "exportCheck", "appVersion", "scoringVersion"}));
  const std::string written = json::write_compact(json::write(entry));
  // Absent parts are written as null and an empty list as [], not left out. The closing brace in
  // the pattern pins scoringVersion as the last member.
  EXPECT_NE(
      written.find(R"("fileInfo":null,"triggeredRules":[],"primaryRecommendationKey":null,)"
                   R"("exportCheck":null,"appVersion":"unknown","scoringVersion":"legacy-1"})"),
      std::string::npos)
      << written;

  // A blank version is kept as it is; only the schema upgrade replaces it.
  replace(value, "appVersion", json::Value(""));
  // The default "unknown" stands in for an absent key, not for an empty text.
  EXPECT_EQ(json::read<AnalysisHistoryEntry>(value).app_version, "");
}

TEST(HistoryRecordsTest, NestedRecordsWriteInDeclaredOrderWithSortedFreeFormMembers) {
  // The members arrive in reverse order, and "b" comes before "a", so neither expected order below
  // can come from the input.
  const json::Value finding = json::parse(
      R"({"replacements":{"b":"2","a":"1"},"messageKey":"k","severity":"pass","category":"format","id":"f"})");
  EXPECT_EQ(json::write_compact(json::write(json::read<HistoryExportFinding>(finding))),
            R"({"id":"f","category":"format","severity":"pass","messageKey":"k",)"
            R"("replacements":{"a":"1","b":"2"}})");
  const json::Value bare =
      json::parse(R"({"id":"f","category":"c","severity":"s","messageKey":"k"})");
  // Absent replacements read as an empty map, not as a missing field.
  EXPECT_TRUE(json::read<HistoryExportFinding>(bare).replacements.empty());

  // The actual value is nested to show that sorting reaches objects inside arrays: y and x swap
  // places, while arrays keep their element order. The null member survives, and the integer -1
  // comes out as -1.0 because the score impact is a floating-point number.
  const json::Value rule = json::parse(
      R"({"rationale":"r","expected":"e","actualValue":{"z":[{"y":1,"x":2}],"a":null},
          "scoreImpact":-1,"messageKey":"m","severity":"s","metric":"peaks","id":"i"})");
  EXPECT_EQ(json::write_compact(json::write(json::read<HistoryRuleResult>(rule))),
            R"({"id":"i","metric":"peaks","severity":"s","messageKey":"m","scoreImpact":-1.0,)"
            R"("actualValue":{"a":null,"z":[{"x":2,"y":1}]},"expected":"e","rationale":"r"})");

  // The size is the largest u64, which a detour through a double would round. The five
  // measurements left out are written as null.
  const json::Value info = json::parse(
      R"({"codec":"MP3","formatLabel":"MP3","format":"mp3","extension":"mp3","fileName":"a.mp3",
          "path":"/a.mp3","fileSizeBytes":18446744073709551615})");
  EXPECT_EQ(json::write_compact(json::write(json::read<audio::decode::AudioFileInfo>(info))),
            R"({"path":"/a.mp3","fileName":"a.mp3","extension":"mp3","format":"mp3",)"
            R"("formatLabel":"MP3","codec":"MP3","fileSizeBytes":18446744073709551615,)"
            R"("durationSeconds":null,"sampleRate":null,"channels":null,"bitDepth":null,)"
            R"("sampleFrames":null})");
}

// A new entry is read more strictly than a stored one: parts that get a default in a stored entry
// must be present here. The recommendation key is the exception and may be absent or null.
TEST(HistoryRecordsTest, NewEntryRequiresFileInfoAndExportCheck) {
  json::Value value = json::write(testing::sample_entry());
  // Without the id and creation time, the written form of a stored entry has the shape of a new
  // one.
  erase(value, "id");
  erase(value, "createdAtMs");
  const std::vector<Case> cases = {
      {"complete", [](json::Value&) {}, "ok"},
      {"no recommendation", without("primaryRecommendationKey"), "ok"},
      {"null recommendation", with("primaryRecommendationKey", "null"), "ok"},
      {"no export check", without("exportCheck"), "missing field `exportCheck`"},
      {"null file info", with("fileInfo", "null"),
       "invalid type: null, expected struct HistoryAudioFileInfo"},
      {"no rules", without("triggeredRules"), "missing field `triggeredRules`"},
      {"empty rules", with("triggeredRules", "[]"), "ok"},
      {"no app version", without("appVersion"), "missing field `appVersion`"},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so the base value stays complete.
    json::Value changed = value;
    c.change(changed);
    EXPECT_EQ(read_outcome<NewAnalysisHistoryEntry>(json::write_compact(changed)), c.outcome)
        << c.name;
  }
}

TEST(HistoryRecordsTest, EntryRoundTripsExactly) {
  const AnalysisHistoryEntry entry = testing::sample_entry();
  const std::string pretty = json::write_pretty(json::write(entry));
  // Comparing the records finds a member that is lost or altered on the way through text.
  EXPECT_EQ(json::read<AnalysisHistoryEntry>(json::parse(pretty)), entry);
  // Comparing the texts also finds a change of member order or number format, which equal records
  // would not reveal.
  EXPECT_EQ(json::write_pretty(json::write(json::read<AnalysisHistoryEntry>(json::parse(pretty)))),
            pretty);
}

}  // namespace
}  // namespace quenbar::storage
