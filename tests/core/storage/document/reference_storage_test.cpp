// The reference library operations of the storage engine and their upkeep of linked projects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/document/project_store_fixture.hpp"
#include "core/storage/records/references/reference_library.hpp"

namespace quenbar::storage {
namespace {

using testing::error_of;

// Runs the add, update, relink and delete calls of the reference library against a store fixture
// and checks the library each call returns, newest change first. Times are passed in by the tests,
// so ids and timestamps can be written down exactly. Where a call must fail, the stored text is
// taken beforehand and compared afterwards, which shows that nothing was written. Projects can
// hold a reference by entry id plus path or by path alone, and the relink and delete tests follow
// both the library and those projects.
std::vector<std::string> paths_of(const std::vector<ReferenceEntry>& library) {
  std::vector<std::string> paths;
  for (const ReferenceEntry& entry : library) {
    paths.push_back(entry.path);
  }
  return paths;
}

TEST(ReferenceTagsTest, TrimmedBlankDroppedAndFirstSpellingOfACaseFoldedTagKept) {
  struct Case {
    std::vector<std::string> tags;
    std::vector<std::string> kept;
  };
  // Tags are compared in lower case, which leaves ß alone, so Straße and STRASSE stay two tags.
  // Twenty blanks and one tag of 40 characters sit exactly on the two limits and pass.
  const std::vector<Case> cases = {
      {{" Pop", "pop", "", "Vocal ", "POP"}, {"Pop", "Vocal"}},
      {{"Éclat", "ÉCLAT", "éclat"}, {"Éclat"}},  // beyond ASCII
      {{"ΣΟΦΟΣ", "σοφος"}, {"ΣΟΦΟΣ"}},           // a final sigma lower-cases to ς
      {{"Straße", "STRASSE"}, {"Straße", "STRASSE"}},
      {std::vector<std::string>(20, " "), {}},
      {{std::string(40, 't')}, {std::string(40, 't')}},
  };
  for (const Case& c : cases) {
    // The first tag labels a failing case, so a case needs at least one tag for front() to be
    // valid.
    EXPECT_EQ(normalize_reference_tags(c.tags), c.kept) << c.tags.front();
  }
  // The limit counts the tags as sent: 21 empty strings fail although dropping the blanks first
  // would leave none.
  std::vector<std::string> blank21(21, "");
  EXPECT_EQ(error_of([&] { normalize_reference_tags(blank21); }),
            "A reference entry cannot contain more than 20 tags.");
  // One tag past the limit rejects the whole list, even with a valid tag before it.
  EXPECT_EQ(error_of([] {
              normalize_reference_tags({"ok", std::string(41, 't')});
            }),
            "Reference tag is longer than 40 characters.");
}

class ReferenceStorageTest : public testing::ProjectStoreTest {};

TEST_F(ReferenceStorageTest, AddNormalisesTheEntryAndPutsItFirst) {
  const std::string file = make_file("a.wav");
  NewReferenceEntry entry = new_reference(" " + file + " ", " Title ");
  entry.file_name = " a.wav ";
  // A blank artist is no error, unlike a blank title; the stored entry equals one whose artist was
  // never set.
  entry.artist = "  ";
  entry.comment = " Warm low end ";
  entry.tags = {" Pop", "pop", "", "Vocal ", "POP"};
  // The nested file info names a different file on purpose: the trimmed path and name of the entry
  // must overwrite it, so that the two copies agree.
  entry.file.path = "/elsewhere.wav";
  entry.file.file_name = "elsewhere.wav";
  const auto library = storage_.add_reference_entry(entry, 50);
  ASSERT_EQ(library.size(), 1u);
  ReferenceEntry expected;
  // The id joins the time passed in and a count: 50 and 0 in an empty library, then 10 and 1 for
  // the next entry below.
  expected.id = "reference-50-0";
  expected.path = file;
  expected.file_name = "a.wav";
  expected.title = "Title";
  expected.tags = {"Pop", "Vocal"};
  expected.comment = "Warm low end";
  expected.file = entry.file;
  expected.file.path = file;
  expected.file.file_name = "a.wav";
  expected.analysis = entry.analysis;
  expected.added_at_ms = expected.updated_at_ms = 50;
  EXPECT_EQ(library[0], expected);

  // A new entry goes first even when an older one carries a later time.
  const auto second = storage_.add_reference_entry(new_reference(make_file("b.wav")), 10);
  EXPECT_EQ(second[0].id, "reference-10-1");
  // Letter case makes another path.
  const std::string upper = make_file("A.wav");
  EXPECT_EQ(storage_.add_reference_entry(new_reference(upper), 11)[0].path, upper);
}

// The bad entries all meet a full library, and most also use a path it already holds. Getting
// their own message back therefore proves that path and text checks run before the count and
// duplicate checks.
TEST_F(ReferenceStorageTest, AddChecksInOrderAndWritesNothingWhenOneFails) {
  const std::string file = make_file("a.wav");
  // A full library: the count is reported before the duplicate path.
  AppStorageData data;
  // Saving the document directly fills the library to its limit of 200 without going through the
  // add checks. Entry 0 takes the test file's path, so that a later add can collide with it.
  for (int i = 0; i < 200; ++i) {
    ReferenceEntry entry;
    entry.id = "reference-1-" + std::to_string(i);
    entry.path = i == 0 ? file : "/lib/" + std::to_string(i) + ".wav";
    data.references.push_back(entry);
  }
  storage_.save(data);
  const std::string before = stored();
  const std::string folder = make_folder("folder");

  NewReferenceEntry blank_title = new_reference(file, " ");
  NewReferenceEntry long_comment = new_reference(file);
  long_comment.comment = std::string(2001, 'c');
  NewReferenceEntry many_tags = new_reference(file);
  // The 21 tags are equal and would collapse to one, so this fails only if the count is taken
  // before duplicates are removed.
  many_tags.tags.assign(21, "x");
  NewReferenceEntry long_artist = new_reference(file);
  long_artist.artist = std::string(121, 'a');
  NewReferenceEntry blank_name = new_reference(file);
  blank_name.file_name = "\t";
  struct Case {
    const char* name;
    NewReferenceEntry entry;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"blank path", new_reference(" "), "Path is empty."},
      {"folder", new_reference(folder), "Recent file is unavailable or was moved: " + folder},
      {"blank file name", blank_name, "Reference file name is empty."},
      {"blank title", blank_title, "Reference title is empty."},
      {"long artist", long_artist, "Reference artist is longer than 120 characters."},
      {"long comment", long_comment, "Reference comment is longer than 2000 characters."},
      {"21 tags", many_tags, "A reference entry cannot contain more than 20 tags."},
      {"full library, path already there", new_reference(file),
       "The reference library cannot contain more than 200 entries."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of([&] { storage_.add_reference_entry(c.entry, 5); }), c.error) << c.name;
    EXPECT_EQ(stored(), before) << c.name;
  }

  // With 199 entries left the count check passes and the duplicate check is reached. The leading
  // space shows that the path is trimmed before it is compared and quoted.
  storage_.delete_reference_entry("reference-1-199");
  EXPECT_EQ(error_of([&] { storage_.add_reference_entry(new_reference(" " + file), 5); }),
            "A reference entry already uses this file: " + file);
  // The slot freed above takes the library back to exactly 200, which is still allowed.
  EXPECT_EQ(storage_.add_reference_entry(new_reference(make_file("new.wav")), 5).size(), 200u);
}

TEST_F(ReferenceStorageTest, UpdateReplacesTheTextsAndMovesTheEntryFirst) {
  storage_.add_reference_entry(new_reference(make_file("a.wav")), 1);
  // Index 1 is the entry for a.wav, because the later add went in front of it. It has to start
  // there for the move to the front to be visible.
  const ReferenceEntry old = storage_.add_reference_entry(new_reference(make_file("b.wav")), 2)[1];
  const auto library =
      storage_.update_reference_entry(old.id, " New ", " ", {"Drums", "drums"}, " ", 3);
  // Starting from the old entry means path, file info, analysis and added time must come through
  // the update unchanged.
  ReferenceEntry expected = old;
  expected.title = "New";
  expected.artist = "";
  expected.tags = {"Drums"};
  expected.comment = "";
  expected.updated_at_ms = 3;
  EXPECT_EQ(library[0], expected);
  // Texts are trimmed but ids are matched exactly, so a trailing space makes the id unknown.
  EXPECT_EQ(error_of([&] { storage_.update_reference_entry(old.id + " ", "T", "", {}, "", 4); }),
            "Reference entry was not found: " + old.id + " ");
}

TEST_F(ReferenceStorageTest, RelinkMovesLinkedProjectsAlong) {
  const std::string a = make_file("a.wav");
  const std::string b = make_file("b.wav");
  const std::string moved = make_file("moved.wav");
  const std::string id_a = storage_.add_reference_entry(new_reference(a), 1)[0].id;
  const std::string id_b = storage_.add_reference_entry(new_reference(b), 2)[0].id;
  const auto projects = create_projects(4, 10);  // newest first: 3, 2, 1, 0
  // Each of these calls moves its project to the front, so the order before the relink is 3, 2, 1,
  // 0 by index in projects.
  storage_.set_track_project_reference_entry(projects[0], id_a, 20);
  storage_.set_track_project_reference_entry(projects[1], id_a, 21);
  storage_.set_track_project_reference(projects[2], a, 22);  // a free path: not followed
  storage_.set_track_project_reference_entry(projects[3], id_b, 23);
  const TrackProject free_before = project(projects[2]);

  // Another entry's path is reported before an unknown id; nothing is written.
  const std::string before = stored();
  // Both faults are present in this call: b belongs to another entry and reference-x does not
  // exist.
  EXPECT_EQ(error_of([&] {
              storage_.relink_reference_entry("reference-x", b, "b.wav", {}, std::nullopt, 30);
            }),
            "A reference entry already uses this file: " + b);
  EXPECT_EQ(error_of([&] {
              storage_.relink_reference_entry("reference-x", moved, "m", {}, std::nullopt, 30);
            }),
            "Reference entry was not found: reference-x");
  EXPECT_EQ(stored(), before);

  audio::decode::AudioFileInfo info = *testing::sample_entry().file_info;
  const auto library =
      storage_.relink_reference_entry(id_a, " " + moved, " moved.wav ", info, std::nullopt, 40);
  // The library was b, a before the call; relinking brings the entry to the front just as an
  // update does.
  EXPECT_EQ(paths_of(library), (std::vector<std::string>{moved, b}));
  EXPECT_EQ(library[0].file.path, moved);
  EXPECT_EQ(library[0].file.file_name, "moved.wav");
  EXPECT_FALSE(library[0].analysis.has_value());  // null clears the stored measurement
  EXPECT_EQ(library[0].added_at_ms, 1u);

  const auto after = storage_.load_track_projects();
  // The two linked projects go to the front and keep their order among themselves: 3, 2, 1, 0
  // becomes 1, 0, 3, 2.
  EXPECT_EQ(ids_of(after),
            (std::vector<std::string>{projects[1], projects[0], projects[3], projects[2]}));
  for (int i : {0, 1}) {
    EXPECT_EQ(after[i].reference_path, moved);
    EXPECT_EQ(after[i].reference_id, id_a);
    EXPECT_EQ(after[i].updated_at_ms, 40u);
  }
  // This project holds the same old path but no entry id, so it shows that projects are matched by
  // id and not by path.
  EXPECT_EQ(project(projects[2]), free_before);

  // Relinking to its own path is allowed and refreshes the measurement.
  const auto same = storage_.relink_reference_entry(id_a, moved, "moved.wav", info,
                                                    testing::sample_analysis(), 41);
  // The entry already holds this path, so the check for a used path has to pass over the entry
  // being relinked.
  EXPECT_TRUE(same[0].analysis.has_value());
}

TEST_F(ReferenceStorageTest, DeleteUnlinksProjectsButKeepsTheirPathTimeAndOrder) {
  const std::string a = make_file("a.wav");
  const std::string id_a = storage_.add_reference_entry(new_reference(a), 1)[0].id;
  storage_.add_reference_entry(new_reference(make_file("b.wav")), 2);
  const auto projects = create_projects(2, 10);
  storage_.set_track_project_reference_entry(projects[0], id_a, 20);
  const auto before = storage_.load_track_projects();

  const auto library = storage_.delete_reference_entry(id_a);
  ASSERT_EQ(library.size(), 1u);
  const auto after = storage_.load_track_projects();
  // Equal order also lets the comparisons below go index by index.
  ASSERT_EQ(ids_of(after), ids_of(before));
  // Clearing the id is the whole expected change. The update time stays as it was, whereas a
  // relink stamps the projects it touches.
  TrackProject expected = before[0];
  expected.reference_id.reset();
  EXPECT_EQ(after[0], expected);
  EXPECT_EQ(after[0].reference_path, a);
  EXPECT_EQ(after[1], before[1]);

  const std::string stored_before = stored();
  // A second delete of the same id is an error and not a silent success, and it leaves the store
  // alone.
  EXPECT_EQ(error_of([&] { storage_.delete_reference_entry(id_a); }),
            "Reference entry was not found: " + id_a);
  EXPECT_EQ(stored(), stored_before);
}

}  // namespace
}  // namespace quenbar::storage
