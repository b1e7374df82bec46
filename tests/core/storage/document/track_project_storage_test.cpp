// The project operations of the storage engine: checks and their order, texts, times, order of
// the list, and that a refused call leaves the stored bytes as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/storage/document/project_store_fixture.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;

// Runs the project operations against the fixture's store and reads the outcome from the returned
// list, from a reload or from the raw stored text. Refusals are tested in two stages: faults in
// the arguments over an unreadable store, look-up faults and limits over a full one. Times are
// passed in as fixed numbers, because they end up in new ids, in the update stamps and so in the
// order of the list. Later steps of a test build on what earlier ones stored, so the calls cannot
// be moved about freely.
class TrackProjectStorageTest : public testing::ProjectStoreTest {};

// The id is joined from the time passed in and the number of projects already there: time 500 with
// three stored gives project-500-3. The no-break space before the name is trimmed along with the
// ordinary blanks.
TEST_F(TrackProjectStorageTest, CreateTrimsTheNameNumbersTheIdAndPutsTheProjectFirst) {
  create_projects(3, 1000);  // times 1000..1002
  // A clock set back: the new project still goes first.
  const auto projects = storage_.create_track_project(" \u00a0Song ", 500);
  ASSERT_EQ(projects.size(), 4u);
  const TrackProject& created = projects[0];
  EXPECT_EQ(created.id, "project-500-3");
  EXPECT_EQ(created.name, "Song");
  EXPECT_EQ(created.created_at_ms, 500u);
  EXPECT_EQ(created.updated_at_ms, 500u);
  EXPECT_EQ(created.notes_updated_at_ms, 500u);
  EXPECT_EQ(created.status, TrackProjectStatus::Draft);
  EXPECT_EQ(created.release_readiness, ReleaseReadiness{});
  // The next re-sorting change puts the later project first again.
  const auto renamed = storage_.rename_track_project("project-1000-0", "Renamed", 501);
  // The sort goes by update time, newest first: 1002, 1001, then 501 for the renamed project and
  // 500 for the created one. The front place given at creation does not outlive it.
  EXPECT_EQ(ids_of(renamed), (std::vector<std::string>{"project-1002-2", "project-1001-1",
                                                       "project-1000-0", "project-500-3"}));
}

// Input errors come before the store is read: a damaged main file would otherwise answer.
TEST_F(TrackProjectStorageTest, InputErrorsAreAnsweredBeforeTheStoreIsRead) {
  // Both exist on disk, so each relink row reaches the check it is named for: the folder is
  // refused because it is not a file, while a.wav passes and leaves the blank name or the long
  // format to be answered.
  const std::string folder = make_folder("folder");
  const std::string file = make_file("a.wav");
  testing::write_file(storage_.main_path(), "{damaged");
  const std::string long81(81, 'a');
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string error;
  };
  // A const reference, so the rows compile only while the project operations stay const members.
  const auto& s = storage_;
  // Rows on length go one character over the limit, such as 81 for 80 or 2001 for 2000. With an
  // empty label and an empty path together, the label is answered. Paths are trimmed before the
  // check: " " + folder is reported without its blank.
  const std::vector<Case> cases = {
      {"blank name", [&] { s.create_track_project(" \t", 1); }, "Project name is empty."},
      {"81-character name", [&] { s.create_track_project(long81, 1); },
       "Project name is longer than 80 characters."},
      {"rename blank", [&] { s.rename_track_project("p", "\u3000", 1); }, "Project name is empty."},
      {"notes too long", [&] { s.update_track_project_notes("p", std::string(10001, 'n'), 1); },
       "Project notes is longer than 10000 characters."},
      {"blank version label", [&] { s.add_project_version("p", " ", "", entry("e"), 1); },
       "Version label is empty."},
      {"version notes too long",
       [&] { s.update_project_version("p", "v", "v", std::string(2001, 'n'), 1); },
       "Version notes is longer than 2000 characters."},
      {"blank reference path", [&] { s.set_track_project_reference("p", "  ", 1); },
       "Path is empty."},
      {"relink to a folder",
       [&] { s.relink_project_version_source("p", "v", " " + folder, "a.wav", "wav", 1); },
       "Recent file is unavailable or was moved: " + folder},
      {"relink blank file name",
       [&] { s.relink_project_version_source("p", "v", file, " ", "wav", 1); },
       "Audio file name is empty."},
      {"relink format too long",
       [&] { s.relink_project_version_source("p", "v", file, "a", std::string(21, 'f'), 1); },
       "Audio format is longer than 20 characters."},
      {"linked label first", [&] { s.add_project_linked_file("p", "", "", 1); },
       "Linked file label is empty."},
      {"linked folder", [&] { s.add_project_linked_file("p", "L", folder, 1); },
       "Recent file is unavailable or was moved: " + folder},
      {"linked missing file", [&] { s.add_project_linked_file("p", "L", folder + "/gone.wav", 1); },
       "Recent file is unavailable or was moved: " + folder + "/gone.wav"},
      {"custom label too long", [&] { s.add_project_custom_item("p", std::string(121, 'c'), 1); },
       "Custom checklist label is longer than 120 characters."},
      {"custom label blank", [&] { s.update_project_custom_item("p", "c", "  ", true, true, 1); },
       "Custom checklist label is empty."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(c.call), c.error) << c.name;
  }
  // Also shows that none of the calls replaced the unreadable file with a fresh store.
  EXPECT_EQ(stored(), "{damaged");
}

// Look-up errors and limits come after loading; nothing is written.
TEST_F(TrackProjectStorageTest, LookUpErrorsAndLimitsWriteNothing) {
  // Fifty projects fill the list, so one more is refused. The ids run from oldest to newest, so
  // ids.back() is the project at the head of the list, the same one that track_projects[0] reaches
  // below.
  const auto ids = create_projects(50);
  const std::string& p = ids.back();
  const std::string file = make_file("linked.txt");
  // A project at its limits, stored as a whole.
  AppStorageData data = storage_.load();
  TrackProject& full = data.track_projects[0];
  // Filling the loaded data and saving once avoids two hundred separate operations. The entries
  // get the ids e0 to e99, which is why e5 counts as a repeat at the end of the test.
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    full.versions.push_back({"version-1-" + n, "v", "", 1, entry("e" + n)});
    full.linked_files.push_back({"linked-1-" + n, "L", "/files/" + n, 1});
  }
  // This path must be a real file, unlike the made-up ones beside it: it is offered again at the
  // end, and add_project_linked_file refuses a missing file before it looks for a repeat.
  full.linked_files[0].path = make_file("f0");
  storage_.save(data);
  // Added through the storage to get a real custom item id, which the look-up of manual items must
  // still refuse.
  storage_.add_project_custom_item(p, "Own task", 100);
  const std::string version_id = project(p).versions[0].id;
  const std::string custom_id = project(p).release_readiness.custom_items[0].id;
  // Has to be taken after the last set-up write, or the comparisons below would fail on the set-up
  // itself.
  const std::string before = stored();

  struct Case {
    const char* name;
    std::function<void()> call;
    std::string error;
  };
  const auto& s = storage_;
  // Ids are compared as given: p with a blank added is unknown, and the message repeats the blank.
  // A final analysis is named by the id of a version's history entry, so the version's own id is
  // refused. When reference and project are both unknown, the reference is reported.
  const std::vector<Case> cases = {
      {"51st project", [&] { s.create_track_project("One more", 200); },
       "The project list cannot contain more than 50 track projects."},
      {"101st version", [&] { s.add_project_version(p, "v", "", entry("new"), 200); },
       "A project cannot contain more than 100 versions."},
      {"101st linked file", [&] { s.add_project_linked_file(p, "L", file, 200); },
       "A project cannot contain more than 100 linked files."},
      {"id with a trailing space", [&] { s.rename_track_project(p + " ", "n", 200); },
       "Track project was not found: " + p + " "},
      {"deleting an unknown project", [&] { s.delete_track_project("project-x"); },
       "Track project was not found: project-x"},
      {"unknown version", [&] { s.update_project_version(p, "version-x", "v", "", 200); },
       "Track project version was not found: version-x"},
      {"deleting an unknown version", [&] { s.delete_project_version(p, "version-x", 200); },
       "Track project version was not found: version-x"},
      {"relinking an unknown version",
       [&] { s.relink_project_version_source(p, "version-x", file, "a", "wav", 200); },
       "Track project version was not found: version-x"},
      {"unknown linked file", [&] { s.delete_project_linked_file(p, "linked-x", 200); },
       "Project linked file was not found: linked-x"},
      {"unknown reference before unknown project",
       [&] { s.set_track_project_reference_entry("project-x", "reference-x", 200); },
       "Reference entry was not found: reference-x"},
      {"custom id as a manual item",
       [&] { s.update_project_manual_item(p, custom_id, true, true, 200); },
       "Release checklist item was not found: " + custom_id},
      {"unknown custom item", [&] { s.delete_project_custom_item(p, "custom-x", 200); },
       "Release checklist item was not found: custom-x"},
      {"final id held by no version",
       [&] { s.set_project_final_analysis(p, "analysis-only-in-history", 200); },
       "Analysis history entry was not found: analysis-only-in-history"},
      {"version id as a final id", [&] { s.set_project_final_analysis(p, version_id, 200); },
       "Analysis history entry was not found: " + version_id},
  };
  // The stored text is compared after each row, so a stray write is pinned on the call that made
  // it.
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(c.call), c.error) << c.name;
    EXPECT_EQ(stored(), before) << c.name;
  }
  // An entry or a path already there is no error, also at the limit, and writes nothing.
  EXPECT_EQ(storage_.add_project_version(p, "other label", "", entry("e5"), 300)[0].id, p);
  // The blanks put round this path below are trimmed before it is compared. Otherwise it would
  // count as a 101st file and run into the limit.
  const std::string linked = project(p).linked_files[0].path;
  storage_.add_project_linked_file(p, "other", " " + linked + " ", 300);
  EXPECT_EQ(stored(), before);
}

// The count part of a version id is the number of versions the project had before: version-10-0,
// then version-11-1. New versions go in front, so index 1 holds the older one.
TEST_F(TrackProjectStorageTest, VersionsAndLinkedFilesGoFirstAndRepeatsChangeNothing) {
  const auto ids = create_projects(2);
  const std::string p = ids[0];
  auto projects = storage_.add_project_version(p, " First ", " notes ", entry("e1"), 10);
  EXPECT_EQ(ids_of(projects), (std::vector<std::string>{p, ids[1]}));
  projects = storage_.add_project_version(p, "Second", "", entry("e2"), 11);
  const TrackProject& first = projects[0];
  ASSERT_EQ(first.versions.size(), 2u);
  EXPECT_EQ(first.versions[0].id, "version-11-1");
  EXPECT_EQ(first.versions[1].id, "version-10-0");
  EXPECT_EQ(first.versions[1].label, "First");
  EXPECT_EQ(first.versions[1].notes, "notes");
  EXPECT_EQ(first.versions[1].added_at_ms, 10u);
  EXPECT_EQ(first.versions[1].history_entry, entry("e1"));
  EXPECT_EQ(first.updated_at_ms, 11u);

  // The same entry again: the list as loaded, the first label kept, nothing written.
  const std::string before = stored();
  // The whole list is compared, so the update time must still be 11 although the call passed 12.
  // The repeat is recognised by its history entry; the different label does not make it a new
  // version.
  EXPECT_EQ(storage_.add_project_version(p, "Again", "", entry("e1"), 12), projects);
  EXPECT_EQ(stored(), before);
  // The same entry may go to another project.
  EXPECT_EQ(storage_.add_project_version(ids[1], "v", "", entry("e1"), 13)[0].id, ids[1]);

  const std::string file = make_file("stems.zip");
  projects = storage_.add_project_linked_file(p, " Stems ", " " + file + "\n", 14);
  ASSERT_EQ(projects[0].linked_files.size(), 1u);
  // Label and path are stored trimmed, line break included. Linked files are counted apart from
  // versions: the number is 0 although the project already has two versions.
  EXPECT_EQ(projects[0].linked_files[0], (ProjectLinkedFile{"linked-14-0", "Stems", file, 14}));
  projects = storage_.delete_project_linked_file(p, "linked-14-0", 15);
  EXPECT_TRUE(projects[0].linked_files.empty());
  EXPECT_EQ(projects[0].updated_at_ms, 15u);
}

TEST_F(TrackProjectStorageTest, StampsAndOrderOfTheList) {
  const auto ids = create_projects(3);  // newest first: ids[2], ids[1], ids[0]
  // Setting the status it already has still stamps and moves the project first.
  auto projects = storage_.set_track_project_status(ids[0], TrackProjectStatus::Draft, 10);
  // ids[0] stood last before the call; the two others keep their order behind it.
  EXPECT_EQ(ids_of(projects), (std::vector<std::string>{ids[0], ids[2], ids[1]}));
  EXPECT_EQ(projects[0].updated_at_ms, 10u);

  // Notes of white space only are stored empty; both times are stamped.
  projects = storage_.update_track_project_notes(ids[1], " \n ", 11);
  EXPECT_EQ(projects[0].notes, "");
  EXPECT_EQ(projects[0].notes_updated_at_ms, 11u);
  EXPECT_EQ(projects[0].updated_at_ms, 11u);

  // Equal times keep their relative order through a re-sort.
  storage_.rename_track_project(ids[2], "Same time", 11);
  // ids[1] got the time 11 from its notes and stood first. ids[2] now has 11 too and passes only
  // ids[0] with its 10. A sort that is not stable could put either of the equal pair first.
  projects = storage_.load_track_projects();
  EXPECT_EQ(ids_of(projects), (std::vector<std::string>{ids[1], ids[2], ids[0]}));

  // Deleting keeps the order and the times of the rest.
  const auto remaining = storage_.delete_track_project(ids[2]);
  EXPECT_EQ(ids_of(remaining), (std::vector<std::string>{ids[1], ids[0]}));
  // projects still holds the list from before the deletion, with ids[2] in the middle, so its
  // items 0 and 2 are compared as whole records with the two that are left.
  EXPECT_EQ(remaining[0], projects[0]);
  EXPECT_EQ(remaining[1], projects[2]);
}

// Projects are looked up by id, so a second project-8-1 would leave a rename or a delete with two
// possible targets.
TEST_F(TrackProjectStorageTest, IdsStayUniqueAfterADeleteInTheSameMillisecond) {
  create_projects(2, 7);  // project-7-0, project-8-1
  storage_.delete_track_project("project-7-0");
  // One project left, so the count part is 1 again: project-8-1 is taken.
  auto projects = storage_.create_track_project("New", 8);
  // The count part goes up until the id is free: 1 is taken, 2 is not.
  EXPECT_EQ(ids_of(projects), (std::vector<std::string>{"project-8-2", "project-8-1"}));
  projects = storage_.delete_track_project("project-8-2");
  EXPECT_EQ(ids_of(projects), (std::vector<std::string>{"project-8-1"}));
}

// The final analysis and the plan's insight both name a history entry by id, so both would point
// at nothing once the version that holds it is gone.
TEST_F(TrackProjectStorageTest, DeletingAVersionClearsWhatDependsOnItsEntry) {
  const std::string p = create_projects(1)[0];
  storage_.add_project_version(p, "v1", "", entry("e1"), 10);
  storage_.add_project_version(p, "v2", "", entry("e2"), 11);
  storage_.set_project_final_analysis(p, "e1", 12);
  add_plan_with_insight(p, "e1", 12);  // its insight names e1

  // version-11-1 holds e2, which neither link names, so both links to e1 must stay.
  TrackProject kept = storage_.delete_project_version(p, "version-11-1", 13)[0];
  EXPECT_EQ(kept.release_readiness.final_analysis_id, "e1");
  EXPECT_TRUE(kept.production_plan->musical_insight.has_value());

  TrackProject cleared = storage_.delete_project_version(p, "version-10-0", 14)[0];
  EXPECT_TRUE(cleared.versions.empty());
  EXPECT_FALSE(cleared.release_readiness.final_analysis_id.has_value());
  // The plan itself stays and must equal what plan_for gives for the beat profile; the insight
  // that named e1 is gone.
  EXPECT_EQ(*cleared.production_plan, testing::plan_for(testing::beat_profile()));
  EXPECT_EQ(cleared.updated_at_ms, 14u);
}

TEST_F(TrackProjectStorageTest, RelinkingASourceRewritesOnlyTheFileNames) {
  const std::string p = create_projects(1)[0];
  // An entry without file info shows that relinking does not make one up.
  AnalysisHistoryEntry without_info = entry("e2");
  without_info.file_info.reset();
  storage_.add_project_version(p, "v1", "", entry("e1"), 10);
  storage_.add_project_version(p, "v2", "", without_info, 11);
  const std::string file = make_file("moved.flac");

  // The label is the format in upper case as the file info should show it. It is empty for
  // version-11-1, which has no file info to hold it.
  struct Case {
    std::string version;
    std::string format;
    std::string label;
  };
  // Upper-casing can lengthen a text: ß becomes SS, so the six letters of straße give seven. The
  // second row relinks a version that the first row has already changed.
  for (const Case& c : std::vector<Case>{{"version-10-0", "flac", "FLAC"},
                                         {"version-10-0", "straße", "STRASSE"},
                                         {"version-11-1", "aiff", ""}}) {
    const auto projects = storage_.relink_project_version_source(
        p, c.version, " " + file, " moved.flac ", " " + c.format, 20);
    const TrackProject& changed = projects[0];
    // version-10-0 was added first and newer versions go in front of it, hence index 1.
    const TrackProjectVersion& version = changed.versions[c.version == "version-10-0" ? 1 : 0];
    // Starts from the entry as it was added and changes only the members set below, so the
    // comparison of whole entries catches a change to any other member.
    AnalysisHistoryEntry expected = c.version == "version-10-0" ? entry("e1") : without_info;
    expected.path = file;
    expected.file_name = "moved.flac";
    expected.format = c.format;
    if (expected.file_info) {
      expected.file_info->path = file;
      expected.file_info->file_name = "moved.flac";
      expected.file_info->extension = c.format;
      expected.file_info->format = c.format;
      expected.file_info->format_label = c.label;
    }
    EXPECT_EQ(version.history_entry, expected) << c.format;
    EXPECT_EQ(version.label, c.version == "version-10-0" ? "v1" : "v2");
    EXPECT_EQ(changed.updated_at_ms, 20u);
  }
}

TEST_F(TrackProjectStorageTest, ReferenceLinksAndFreePaths) {
  const std::string p = create_projects(1)[0];
  const auto library = storage_.add_reference_entry(new_reference(make_file("ref.wav")), 5);
  const ReferenceEntry& reference = library[0];

  TrackProject linked = storage_.set_track_project_reference_entry(p, reference.id, 10)[0];
  // Linking stores the library entry's path in the project next to its id.
  EXPECT_EQ(linked.reference_id, reference.id);
  EXPECT_EQ(linked.reference_path, reference.path);
  EXPECT_EQ(linked.updated_at_ms, 10u);

  // Any path is accepted as a free reference, and it unlinks the entry.
  TrackProject free = storage_.set_track_project_reference(p, " /nowhere/gone.wav ", 11)[0];
  EXPECT_EQ(free.reference_path, "/nowhere/gone.wav");
  EXPECT_FALSE(free.reference_id.has_value());

  // Links the entry again so that the call with no id has something to clear.
  storage_.set_track_project_reference_entry(p, reference.id, 12);
  TrackProject none = storage_.set_track_project_reference_entry(p, std::nullopt, 13)[0];
  EXPECT_FALSE(none.reference_id || none.reference_path);
  // Nothing is set any more at this point, yet the call still stamps the project with 14.
  none = storage_.set_track_project_reference(p, std::nullopt, 14)[0];
  EXPECT_FALSE(none.reference_id || none.reference_path);
  EXPECT_EQ(none.updated_at_ms, 14u);
}

}  // namespace
}  // namespace quenbar::storage
