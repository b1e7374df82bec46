// The project and reference commands through the real command line tool, one process per
// command: a whole journey from fresh data, the path checks and what is refused before the
// store is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/commands/invoke_support.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/records/history/history_fixture.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// Drives the project and reference commands through the command line tool and judges them by their
// answers and by the bytes of the stored document. The fixture's helpers build on one another:
// answer_of runs a command and parses its last line, change does the same for commands that alter
// data, and analysed_entry chains inspection, analysis and the history. Steps within a test share
// state through the store on disk, so ids taken from one answer go into the arguments of the next,
// and the order of the calls matters. Where nothing may be written, the file is compared with a
// copy read earlier.
std::string quoted(const std::string& text) {
  // The JSON writer adds the surrounding quotes and escapes what needs it, so a path can be
  // spliced into argument text as it is.
  return json::write_compact(json::Value(text));
}

// Times and the time part of ids are replaced, so two documents made at different moments
// compare equal when nothing else differs.
void mask_times(json::Value& value) {
  // The prefix and the final counter survive and the digits between them go:
  // "version-1700000000000-1" and a hand-written "version-0-1" both become "version-T-1". The
  // anchors leave longer texts such as paths alone.
  static const std::regex kId("^([a-z-]+)-[0-9]+-([0-9]+)$");
  if (value.is_string()) {
    // A text that does not match comes back unchanged, so every string can take this way.
    value = json::Value(std::regex_replace(value.as_string(), kId, "$1-T-$2"));
  } else if (value.is_array()) {
    for (json::Value& item : value.as_array()) {
      mask_times(item);
    }
  } else if (value.is_object()) {
    for (auto& [key, member] : value.as_object()) {
      // A time is zeroed only when it is an integer. One stored as null or as text falls to the
      // other branch and still shows up as a difference.
      if (key.ends_with("AtMs") && member.is_integer()) {
        member = json::Value(0);
      } else {
        // Recursion is needed because ids and times also sit deep inside, as in the history entry
        // of a project's version.
        mask_times(member);
      }
    }
  }
}

class ProjectCommandsTest : public InvokeTest {
 protected:
  ProjectCommandsTest() : InvokeTest("quenbar-projects") {}

  // Tests read this document directly, to see what was stored and not only what the tool answered.
  fs::path main_file() const { return data_home_ / "com.quenbar.desktop" / "quenbar.storage.json"; }

  // A two-second stereo WAV in the test's folder.
  std::string write_wav(const std::string& name) const {
    // 88200 frames at 44100 Hz make the two seconds. The signal does not depend on the name, so
    // the files of one test differ only in their paths.
    const auto bytes = quenbar::testing::wav16(2, 44100, quenbar::testing::test_signal16(88200, 2));
    const fs::path path = root_ / "audio" / name;
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of the statement, before a
    // command in another process opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  json::Value answer_of(const std::string& name, const std::string& args) const {
    const Answer answer = invoke(name, args);
    // An EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    // After a failure the caller gets a null value.
    EXPECT_TRUE(answer.ok) << name << ": " << answer.text;
    // Progress events come first, one a line; the answer is the last line.
    const std::size_t last_line = answer.text.rfind('\n');
    // Without a newline rfind gives npos and parsing starts at 0; in "a\nb" the newline is at 1
    // and parsing starts at 2.
    return answer.ok
               ? json::parse(answer.text.substr(last_line == std::string::npos ? 0 : last_line + 1))
               : json::Value();
  }

  // A changing command; the test clock moves on after every command, so each one stamps a
  // later time.
  json::Value change(const std::string& name, const std::string& args) const {
    return answer_of(name, args);
  }

  // A stored history entry made from the real inspection and analysis of the file.
  json::Value analysed_entry(const std::string& path) const {
    const json::Value info = answer_of("inspect_audio_file", R"({"path":)" + quoted(path) + "}");
    const json::Value analysis =
        answer_of("analyze_audio_file", R"({"jobId":"j","path":)" + quoted(path) + "}");
    // The sample supplies valid values for the members that are not replaced below. The replaced
    // ones must already exist in it, since the result of find is written through.
    json::Value entry = json::write(storage::testing::sample_entry());
    // The id and creation time are taken out before the entry is sent. The answered entry carries
    // an id again, which the journey uses.
    std::erase_if(entry.as_object(), [](const auto& member) {
      return member.first == "id" || member.first == "createdAtMs";
    });
    *entry.find("path") = json::Value(path);
    *entry.find("fileName") = json::Value(fs::path(path).filename().string());
    *entry.find("analysis") = analysis;
    *entry.find("fileInfo") = info;
    json::Value args = json::Value::object();
    args.set("entry", entry);
    // Taking index 0 relies on the answer listing the new entry first.
    return answer_of("add_analysis_history_entry", json::write_compact(args)).as_array()[0];
  }

  // at() throws when the list is too short, so a missing item ends the test instead of being read
  // past the end.
  static std::string id_at(const json::Value& list, std::size_t index) {
    return list.as_array().at(index).find("id")->as_string();
  }
};

// Takes one store from empty through projects, versions and the library, then builds the expected
// document by hand and compares it with the file.
TEST_F(ProjectCommandsTest, JourneyFromFreshDataLeavesTheExpectedDocument) {
  const std::string mix1 = write_wav("mix1.wav");
  const std::string mix2 = write_wav("mix2.wav");
  const std::string reference = write_wav("reference.wav");
  const std::string moved = write_wav("reference-moved.wav");

  // Loading from a fresh data folder is no error; it answers an empty list.
  EXPECT_EQ(invoke("load_track_projects"), ok("[]"));
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    change("create_track_project", R"({"name":")" + std::string(name) + R"("})");
  }
  const json::Value created = answer_of("load_track_projects", "{}");
  // The newest project comes first: created as Alpha, Beta, Gamma, they are listed with Gamma at 0
  // and Alpha at 2.
  const std::string gamma = id_at(created, 0);
  const std::string beta = id_at(created, 1);
  const std::string alpha = id_at(created, 2);

  const json::Value entry1 = analysed_entry(mix1);
  const json::Value entry2 = analysed_entry(mix2);
  // Both mixes go to Alpha; only the label, the notes and the entry change between calls.
  const auto version_args = [&](const std::string& label, const std::string& notes,
                                const json::Value& entry) {
    json::Value args = json::Value::object();
    args.set("projectId", alpha).set("label", label).set("notes", notes).set("historyEntry", entry);
    return json::write_compact(args);
  };
  const json::Value with_v1 = change("add_project_version", version_args("Mix 1", "", entry1));
  // The same entry again answers the list unchanged and writes nothing.
  const std::string before = slurp(main_file());
  // The label and notes differ from the first call, so it is the history entry that decides what
  // counts as a repeat.
  EXPECT_EQ(change("add_project_version", version_args("Other", "x", entry1)), with_v1);
  EXPECT_EQ(slurp(main_file()), before);
  // The padded label is stored as "Mix 2", and the new version goes ahead of Mix 1, as the
  // expected document below shows.
  change("add_project_version", version_args(" Mix 2 ", "louder", entry2));
  const std::string entry2_id = entry2.find("id")->as_string();
  change("set_project_final_analysis",
         R"({"projectId":")" + alpha + R"(","historyEntryId":")" + entry2_id + R"("})");

  // The library: add, link, relink (the linked project follows), delete (it keeps the path).
  json::Value new_reference = json::Value::object();
  new_reference.set("path", " " + reference)
      .set("fileName", "reference.wav")
      .set("title", "Club reference")
      .set("artist", "")
      .set("tags", json::Value::array({" Pop", "pop", "", "Vocal ", "POP"}))
      .set("comment", "")
      .set("file", answer_of("inspect_audio_file", R"({"path":)" + quoted(reference) + "}"))
      .set("analysis",
           answer_of("analyze_audio_file", R"({"jobId":"r","path":)" + quoted(reference) + "}"));
  json::Value add_args = json::Value::object();
  add_args.set("entry", new_reference);
  const json::Value library = change("add_reference_entry", json::write_compact(add_args));
  const std::string reference_id = id_at(library, 0);
  // Tags are trimmed, blanks dropped and repeats ignored regardless of case with the first
  // spelling kept: " Pop" gives "Pop", "pop" and "POP" vanish, and "Vocal " gives "Vocal".
  EXPECT_EQ(json::write_compact(*library.as_array()[0].find("tags")), R"(["Pop","Vocal"])");
  // Beta must be linked before the relink below, or there would be no project to follow the moved
  // file.
  change("set_track_project_reference_entry",
         R"({"projectId":")" + beta + R"(","referenceId":")" + reference_id + R"("})");
  json::Value relink_args = json::Value::object();
  relink_args.set("referenceId", reference_id)
      .set("path", moved)
      .set("fileName", "reference-moved.wav")
      .set("file", answer_of("inspect_audio_file", R"({"path":)" + quoted(moved) + "}"));
  const json::Value relinked = change("relink_reference_entry", json::write_compact(relink_args));
  EXPECT_EQ(relinked.as_array()[0].find("file")->find("path")->as_string(), moved);
  // The old measurements belonged to the old file. The relink sends none, so the analysis becomes
  // null.
  EXPECT_TRUE(relinked.as_array()[0].find("analysis")->is_null());
  EXPECT_EQ(change("delete_reference_entry", R"({"referenceId":")" + reference_id + R"("})"),
            json::Value::array());

  // Reopened: the whole stored document, times masked.
  storage::AppStorageData expected;
  // The history comes from the tool's own answer, so this part shows that answer and file agree,
  // not that the measured numbers are right.
  expected.analysis_history = json::read<std::vector<storage::AnalysisHistoryEntry>>(
      answer_of("load_analysis_history", "{}"));
  // Members other than id and name keep the defaults of the type, so the stored projects must hold
  // those defaults wherever the journey set nothing.
  const auto project = [](const std::string& id, const std::string& name) {
    storage::TrackProject p;
    p.id = id;
    p.name = name;
    return p;
  };
  storage::TrackProject beta_project = project(beta, "Beta");
  beta_project.reference_path = moved;  // kept as a free reference
  storage::TrackProject alpha_project = project(alpha, "Alpha");
  // The zeros stand in for times, which are masked on both sides. The counters at the end of the
  // ids are not masked, so 0 for Mix 1 and 1 for Mix 2 must match.
  alpha_project.versions = {
      {"version-0-1", "Mix 2", "louder", 0, json::read<storage::AnalysisHistoryEntry>(entry2)},
      {"version-0-0", "Mix 1", "", 0, json::read<storage::AnalysisHistoryEntry>(entry1)}};
  alpha_project.release_readiness.final_analysis_id = entry2_id;
  // The projects are ordered by their latest change: Beta was touched last through the library,
  // Alpha before that by its final analysis, and Gamma not since it was created.
  expected.track_projects = {beta_project, alpha_project, project(gamma, "Gamma")};

  json::Value stored = json::parse(slurp(main_file()));
  json::Value wanted = json::parse(storage::serialize_storage_data(expected));
  mask_times(stored);
  mask_times(wanted);
  // Pretty text spreads the document over lines, so a mismatch points at the member that differs.
  EXPECT_EQ(json::write_pretty(stored), json::write_pretty(wanted));
  EXPECT_EQ(json::write_compact(answer_of("load_track_projects", "{}")),
            json::write_compact(*json::parse(slurp(main_file())).find("trackProjects")));
}

// Both commands follow the same rules and differ only in one word of the error text, so a single
// loop covers them.
TEST_F(ProjectCommandsTest, PathChecksOfBothKinds) {
  const std::string file = write_wav("a.wav");
  const std::string folder = (root_ / "audio").string();
  for (const std::string kind : {"project", "reference"}) {
    const std::string name = "check_" + kind + "_paths";
    // Four paths go in and two come out: the padded one is trimmed and then equals the second, the
    // blank one is dropped, and the folder exists but is not available as a file.
    std::string paths = R"({"paths":[)" + quoted(" " + file) + "," + quoted(file) + R"(,"",)" +
                        quoted(folder) + "]}";
    EXPECT_EQ(invoke(name, paths), ok(R"([{"path":)" + quoted(file) + R"(,"available":true},)" +
                                      R"({"path":)" + quoted(folder) + R"(,"available":false}])"));
    EXPECT_EQ(invoke(name, R"({"paths":[]})"), ok("[]"));
    // The closing bracket is left off so that the same text can be ended at 250 paths or extended
    // to 251.
    std::string many = R"({"paths":[)";
    for (int i = 0; i < 250; ++i) {
      // i % 2 yields just two different paths. The 251st is still refused, so the limit counts the
      // paths as sent and not the distinct ones.
      many += (i == 0 ? "" : ",") + quoted("/missing/" + std::to_string(i % 2));
    }
    EXPECT_TRUE(invoke(name, many + "]}").ok);
    EXPECT_EQ(invoke(name, many + R"(,"/a"]})"),
              error("Too many " + kind + " paths to check. Maximum: 250."));
  }
  // Checking paths only reads, so the store has not even been created.
  EXPECT_FALSE(fs::exists(main_file()));
}

TEST_F(ProjectCommandsTest, RefusedArgumentsAndForgedMeasurementsTouchNothing) {
  const std::string file = write_wav("a.wav");
  const std::string project_id =
      answer_of("create_track_project", R"({"name":"Song"})").as_array()[0].find("id")->as_string();
  // The project is created first so that there is a document whose bytes can be compared after all
  // the refusals.
  const std::string before = slurp(main_file());

  // A rate of 0 has the right type but cannot be a measurement, so it is the check of the analysis
  // that refuses it, with its own text.
  json::Value forged = json::write(storage::testing::sample_analysis());
  *forged.find("sampleRate") = json::Value(0);
  json::Value entry = json::Value::object();
  entry.set("path", file)
      .set("fileName", "a.wav")
      .set("title", "T")
      .set("artist", "")
      .set("tags", json::Value::array())
      .set("comment", "")
      .set("file", json::write(*storage::testing::sample_entry().file_info))
      .set("analysis", forged);
  json::Value args = json::Value::object();
  args.set("entry", entry);
  EXPECT_EQ(invoke("add_reference_entry", json::write_compact(args)),
            error("Reference analysis is invalid."));
  *entry.find("analysis")->find("sampleRate") = json::Value("48000");
  args.set("entry", entry);
  // Text in place of a number is refused as well; only the failure is checked here, not the
  // wording.
  EXPECT_FALSE(invoke("add_reference_entry", json::write_compact(args)).ok);

  // The file's texts are held to the bounds of an entry's, on an add and on a relink.
  *entry.find("analysis") = json::write(storage::testing::sample_analysis());
  *entry.find("file")->find("fileName") = json::Value(std::string(1025, 'n'));
  args.set("entry", entry);
  EXPECT_EQ(invoke("add_reference_entry", json::write_compact(args)),
            error("Reference file information is invalid."));
  json::Value relink = json::Value::object();
  // The adds above were all refused, so no reference is stored. The answer still concerns the file
  // information, which shows that it is checked before the reference is looked up.
  relink.set("referenceId", "reference-1")
      .set("path", file)
      .set("fileName", "a.wav")
      .set("file", *entry.find("file"));
  *relink.find("file")->find("fileName") = json::Value("a.wav");
  *relink.find("file")->find("codec") = json::Value(std::string(129, 'c'));
  EXPECT_EQ(invoke("relink_reference_entry", json::write_compact(relink)),
            error("Reference file information is invalid."));

  // A version's history entry is held to the bounds of an imported one.
  for (const auto& [member, value] :
       {std::pair<const char*, json::Value>{"score", json::Value(10.5)},
        {"createdAtMs", json::Value(std::uint64_t{1} << 53)},
        {"fileName", json::Value(" ")}}) {
    json::Value version = json::Value::object();
    // The sample is written afresh in each round, so exactly one member is bad at a time: a score
    // of 10.5, a time of 2^53 = 9007199254740992, or a blank file name.
    json::Value history_entry = json::write(storage::testing::sample_entry());
    *history_entry.find(member) = value;
    version.set("projectId", project_id)
        .set("label", "v1")
        .set("notes", "")
        .set("historyEntry", history_entry);
    EXPECT_EQ(invoke("add_project_version", json::write_compact(version)),
              error("Imported analysis history entry is invalid."))
        << member;
  }

  const Answer status = invoke("set_track_project_status",
                               R"({"projectId":")" + project_id + R"(","status":"Draft"})");
  EXPECT_FALSE(status.ok);
  // The text must name the argument at fault; the rest of the wording is left open.
  EXPECT_NE(status.text.find("`status`"), std::string::npos) << status.text;
  EXPECT_EQ(invoke("rename_track_project", R"({"projectId":"project-x","name":"N"})"),
            error("Track project was not found: project-x"));
  // One comparison covers all the refusals since the copy was read.
  EXPECT_EQ(slurp(main_file()), before);

  // An optional argument left out counts as null.
  change("set_track_project_reference",
         R"({"projectId":")" + project_id + R"(","referencePath":"/r.wav"})");
  // The path was set just before, so the null found below is a real change and not the initial
  // state.
  const json::Value cleared =
      change("set_track_project_reference", R"({"projectId":")" + project_id + R"("})");
  EXPECT_TRUE(cleared.as_array()[0].find("referencePath")->is_null());
}

}  // namespace
}  // namespace quenbar::commands
