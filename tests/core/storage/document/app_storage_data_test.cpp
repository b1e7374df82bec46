// Reading and writing the whole stored document.
#include "core/storage/document/app_storage_data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/error.hpp"
#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/records/projects/track_project.hpp"

namespace quenbar::storage {
namespace {

// Reads document text into AppStorageData with parse_storage_data and writes it back with
// serialize_storage_data, with no files involved. The tests pin the exact stored text, the
// defaults for absent members, the order in which members are written, and the error message for
// text that cannot be read. Most inputs come from doc(), which wraps extra members around the
// three required ones, and read_error() turns a failed parse into its message so that it can be
// compared as a string.
constexpr const char* kRequired = R"("settings": {}, "recentFiles": [], "currentSession": {})";

// `extra` must be a bare member list without braces. It goes after the required members, so naming
// one of those again, as in doc("\"settings\": {}"), yields a repeated key, which the
// duplicate-field cases rely on.
std::string doc(const std::string& extra) {
  return std::string("{") + kRequired + (extra.empty() ? "" : ", " + extra) + "}";
}

// Text that parses answers "(read)", so a case that should have failed shows up as a plain
// mismatch. Exceptions other than json::Error pass through and fail the calling test.
std::string read_error(const std::string& text) {
  try {
    parse_storage_data(text);
  } catch (const json::Error& error) {
    return error.what();
  }
  return "(read)";
}

// The whole text is compared, so a changed default, member name, order or indent fails here. A
// missing active path is written as null instead of being left out, whole volumes keep their ".0",
// and there is no newline after the last brace.
TEST(AppStorageDataTest, NewStoreIsWrittenInThePrettyStoredForm) {
  EXPECT_EQ(serialize_storage_data(AppStorageData{}),
            "{\n"
            "  \"schemaVersion\": 10,\n"
            "  \"settings\": {\n"
            "    \"language\": \"ru\",\n"
            "    \"activeSection\": \"analyzer\",\n"
            "    \"interfaceDensity\": \"comfortable\",\n"
            "    \"reduceMotion\": false,\n"
            "    \"showTechnicalDetailsByDefault\": false,\n"
            "    \"onboardingVersion\": 0,\n"
            "    \"referencePlayer\": {\n"
            "      \"trackAVolume\": 1.0,\n"
            "      \"referenceBVolume\": 1.0,\n"
            "      \"loudnessMatchEnabled\": false\n"
            "    }\n"
            "  },\n"
            "  \"recentFiles\": [],\n"
            "  \"currentSession\": {\n"
            "    \"activePath\": null\n"
            "  },\n"
            "  \"analysisHistory\": [],\n"
            "  \"trackProjects\": [],\n"
            "  \"references\": [],\n"
            "  \"earTrainingProgress\": {\n"
            "    \"progressVersion\": 1,\n"
            "    \"sessions\": []\n"
            "  }\n"
            "}");
}

TEST(AppStorageDataTest, AbsentMembersTakeTheirDefaults) {
  const AppStorageData data = parse_storage_data(doc(""));
  EXPECT_EQ(data.schema_version, 1u);  // a document without a version is the oldest schema
  // A default-constructed AppStorageData carries version 10, so the version has to be set back to
  // 1 before the comparison.
  AppStorageData expected;
  expected.schema_version = 1;
  EXPECT_EQ(data, expected);
  // An empty progress object is as good as an absent one: its own members have defaults too,
  // unlike the three required members at the top level.
  EXPECT_EQ(parse_storage_data(doc(R"("earTrainingProgress": {})")).ear_training_progress,
            EarTrainingProgress{});
}

TEST(AppStorageDataTest, MembersAreWrittenInDeclaredOrder) {
  // The input order is deliberately not the written one: references come before analysisHistory,
  // and sessions before progressVersion.
  const std::string text = doc(
      R"("references": [],
         "analysisHistory": [],
         "trackProjects": [],
         "earTrainingProgress": {"sessions": [], "progressVersion": 1},
         "schemaVersion": 10, "somethingNew": {"kept": false})");
  const AppStorageData data = parse_storage_data(text);
  // Written back in the document's member order; the unknown top-level key is gone.
  const std::string written = json::write_compact(json::parse(serialize_storage_data(data)));
  // The compact text has no white space between tokens, so one search covers the order of four
  // members. The closing "}}" ends the progress and then the document, which shows that nothing is
  // written after them.
  EXPECT_NE(
      written.find(
          R"("analysisHistory":[],"trackProjects":[],"references":[],"earTrainingProgress":{"progressVersion":1,"sessions":[]}})"),
      std::string::npos)
      << written;
  EXPECT_EQ(written.find("somethingNew"), std::string::npos);
  EXPECT_EQ(parse_storage_data(serialize_storage_data(data)), data);
}

TEST(AppStorageDataTest, StoredTextIsThePrettyTextOfTheWrittenDocument) {
  AppStorageData data;
  // The quotes in the path must be escaped and the project name below is not ASCII, so the round
  // trip covers both kinds of text.
  data.recent_files.push_back({"/music/a \"mix\".wav", 1760000000000ULL});
  data.analysis_history.emplace_back();
  data.analysis_history.back().id = "analysis-1";
  data.analysis_history.back().score = 8.25;
  TrackProject project;
  project.id = "project-1";
  project.name = "Песня";
  project.reference_path = "/music/ref.flac";
  project.linked_files.push_back({"linked-1", "Stems", "/music/stems", 5});
  project.versions.emplace_back();
  // The version holds its own copy of the history entry, so the same record is written at two
  // depths of the document.
  project.versions.back().history_entry = data.analysis_history.back();
  data.track_projects = {project, TrackProject{}};
  data.references.emplace_back();

  const std::string text = serialize_storage_data(data);
  // Ties the direct serializer to the generic route through a json::Value: both must give the same
  // bytes, for a filled document and for a new one.
  EXPECT_EQ(text, json::write_pretty(json::write(data)));
  EXPECT_EQ(parse_storage_data(text), data);
  EXPECT_EQ(serialize_storage_data(AppStorageData{}),
            json::write_pretty(json::write(AppStorageData{})));
}

// An array is read by position in the written member order: version, settings, recent files,
// session, then the four lists and progress that may be left off. The version is required here,
// although the object form may omit it.
TEST(AppStorageDataTest, PositionalFormNeedsTheFirstFourMembers) {
  const AppStorageData data = parse_storage_data(R"([7, {}, [], {}])");
  EXPECT_EQ(data.schema_version, 7u);
  EXPECT_TRUE(data.analysis_history.empty());
  // Parsing accepts progress version 2; refusing unsupported versions is left to the check made
  // when a store is loaded.
  EXPECT_EQ(parse_storage_data(R"([10, {}, [], {}, [], [], [], {"progressVersion": 2}])")
                .ear_training_progress.progress_version,
            2u);
  // Three elements stop before the current session, the last required one. The message names the
  // full length of 8 even though four are enough.
  EXPECT_EQ(read_error(R"([10, {}, []])"),
            "invalid length 3, expected struct AppStorageData with 8 elements");
  EXPECT_EQ(read_error("[]"), "invalid length 0, expected struct AppStorageData with 8 elements");
  EXPECT_EQ(read_error(R"([10, {}, [], {}, [], [], [], {}, 1])"),
            "invalid length 9, expected fewer elements in array");
}

TEST(AppStorageDataTest, UnreadableDocuments) {
  // A null list counts as a wrong type, not as an absent member, and repeating a known key fails
  // even when both values are equal. The version must be an integer within u32: 10.0 is refused
  // for its form, and 4294967296 is one past the maximum.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5", "invalid type: integer `5`, expected struct AppStorageData"},
      {R"("text")", "invalid type: string \"text\", expected struct AppStorageData"},
      {R"({"recentFiles": [], "currentSession": {}})", "missing field `settings`"},
      {R"({"settings": {}, "currentSession": {}})", "missing field `recentFiles`"},
      {R"({"settings": {}, "recentFiles": []})", "missing field `currentSession`"},
      {doc(R"("settings": {})"), "duplicate field `settings`"},
      {doc(R"("schemaVersion": 10, "schemaVersion": 10)"), "duplicate field `schemaVersion`"},
      {doc(R"("references": [], "references": [])"), "duplicate field `references`"},
      {doc(R"("analysisHistory": null)"), "invalid type: null, expected a sequence"},
      {doc(R"("earTrainingProgress": null)"),
       "invalid type: null, expected struct EarTrainingProgress"},
      {doc(R"("schemaVersion": -1)"), "invalid value: integer `-1`, expected u32"},
      {doc(R"("schemaVersion": 10.0)"), "invalid type: floating point `10.0`, expected u32"},
      {doc(R"("schemaVersion": 4294967296)"), "invalid value: integer `4294967296`, expected u32"},
      {R"({"settings": {}, "recentFiles": [{"path": "/a"}], "currentSession": {}})",
       "missing field `addedAtMs`"},
      {R"({"settings": {"language": "EN"}, "recentFiles": [], "currentSession": {}})",
       "unknown variant `EN`, expected `en` or `ru`"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(read_error(text), message) << text;
  }
  // Any key the document does not know may repeat.
  EXPECT_NO_THROW(parse_storage_data(doc(R"("x": 1, "x": 2)")));
}

TEST(AppStorageDataTest, TextRulesAreStrict) {
  const std::string good = doc("");
  EXPECT_NO_THROW(parse_storage_data(" \t\r\n" + good + "\n\r\t "));
  // Only space, tab, carriage return and line feed may surround the document. A form feed, a
  // byte-order mark, a comment, a trailing comma or a second value makes it a parse error.
  for (const std::string& bad : {"\xEF\xBB\xBF" + good, good + " //", doc(R"("x": [1,])"),
                                 good + " {}", "/* c */" + good, good + "\f"}) {
    EXPECT_THROW(parse_storage_data(bad), json::ParseError) << bad;
  }
}

}  // namespace
}  // namespace quenbar::storage
