// A load takes the document kept from this process's last read or write of the main file only
// while the file is provably that same file; anything else reads the file again. The kept
// document is what a fresh process would load from the same file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/document/document_cache.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/storage_validation.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

AppStorageData document(std::uint32_t onboarding) {
  AppStorageData data;
  data.settings.onboarding_version = onboarding;
  data.analysis_history.push_back(testing::sample_entry());
  return data;
}

// What a process that never saw the file loads from it.
AppStorageData fresh_load(const JsonStorage& storage) {
  AppStorageData data = parse_storage_data(*testing::read_file(storage.main_path()));
  validate_storage_data(data);
  return data;
}

struct timespec modified(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mtim;
}

void set_modified(const fs::path& path, struct timespec when) {
  const struct timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Another program changes the main file after this process saved it: each way is seen.
TEST(DocumentCacheTest, AChangedMainFileIsReadAgain) {
  struct Case {
    const char* name;
    void (*change)(const fs::path& main, const std::string& other_text);
  };
  const Case cases[] = {
      {"replaced by a new file of the same size and modification time",
       [](const fs::path& main, const std::string& other_text) {
         const struct timespec before = modified(main);
         const fs::path written = main.parent_path() / "elsewhere.json";
         testing::write_file(written, other_text);
         fs::rename(written, main);
         set_modified(main, before);
       }},
      {"rewritten in place with as many bytes",
       [](const fs::path& main, const std::string& other_text) {
         struct timespec later = modified(main);
         testing::write_file(main, other_text);
         later.tv_nsec = (later.tv_nsec + 1) % 1'000'000'000;
         set_modified(main, later);
       }},
      {"rewritten in place with other bytes",
       [](const fs::path& main, const std::string& other_text) {
         testing::write_file(main, other_text + "\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    storage.save(document(1));
    ASSERT_EQ(storage.load(), document(1));
    // Same length: onboarding 2 instead of 1.
    const std::string other_text = serialize_storage_data(document(2));
    ASSERT_EQ(other_text.size(), testing::read_file(storage.main_path())->size());

    c.change(storage.main_path(), other_text);
    EXPECT_EQ(storage.load(), fresh_load(storage));
    EXPECT_EQ(JsonStorage(temp.path(), real_file_system()).load().settings.onboarding_version, 2u);
  }
}

TEST(DocumentCacheTest, LoadsAnswerCopiesAndFollowTheLastSaveOfEachStore) {
  TempDir first_dir;
  TempDir second_dir;
  const JsonStorage first(first_dir.path(), real_file_system());
  const JsonStorage second(second_dir.path(), real_file_system());
  first.save(document(1));
  second.save(document(2));

  AppStorageData changed = first.load();
  changed.settings.onboarding_version = 9;  // not saved
  EXPECT_EQ(first.load(), document(1));
  EXPECT_EQ(second.load(), document(2));
  first.save(document(3));
  EXPECT_EQ(JsonStorage(first_dir.path(), real_file_system()).load(), document(3));
  EXPECT_EQ(first.load(), fresh_load(first));
}

// A change takes the kept document over instead of copying it, unless a reader still holds
// it; the reader's document stays as it was, and the file stays known as this process's text.
TEST(DocumentCacheTest, AChangeTakesOverTheKeptDocumentOnlyWhenNoReaderHoldsIt) {
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  storage.save(document(1));
  FileSystem::Status status;
  ASSERT_FALSE(real_file_system().status(storage.main_path(), status));

  const auto held = document_cache::find(storage.main_path(), status.identity).document;
  ASSERT_NE(held, nullptr);
  const auto copied = document_cache::take(storage.main_path(), status.identity);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied.get(), held.get());
  copied->settings.onboarding_version = 5;
  EXPECT_EQ(*held, document(1));
  const document_cache::Kept text = document_cache::text_of(storage.main_path(), status.identity);
  ASSERT_NE(text.text, nullptr);
  EXPECT_TRUE(text.own_text);
  EXPECT_EQ(*text.text, testing::read_file(storage.main_path()));
  EXPECT_EQ(document_cache::find(storage.main_path(), status.identity).document, nullptr);
  EXPECT_EQ(document_cache::take(storage.main_path(), status.identity), nullptr);
  EXPECT_EQ(storage.load(), document(1));

  storage.save(document(2));
  ASSERT_FALSE(real_file_system().status(storage.main_path(), status));
  const AppStorageData* kept =
      document_cache::find(storage.main_path(), status.identity).document.get();
  EXPECT_EQ(document_cache::take(storage.main_path(), status.identity).get(), kept);
}

// A document the text cannot hold as it is: the next load in this process answers what the
// file holds, as a fresh process would, never the document as it was given to the save.
TEST(DocumentCacheTest, ADocumentTheTextChangesLoadsAsStored) {
  const auto rule_value = [](json::Value value) {
    AppStorageData data = document(1);
    data.analysis_history[0].triggered_rules[0].actual_value = std::move(value);
    return data;
  };
  json::Value deep = json::Value::array();
  for (int i = 0; i < 110; ++i) {
    deep = json::Value::array({deep});
  }
  struct Case {
    const char* name;
    AppStorageData data;
    bool exact;
  };
  std::vector<Case> cases;
  cases.push_back({"plain document", document(1), true});
  {
    AppStorageData data = document(1);
    data.analysis_history[0].file_info->duration_seconds = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"an optional number that is not finite", data, false});
  }
  {
    AppStorageData data = document(1);
    data.analysis_history[0].path = "/music/\xff\xfe.wav";
    cases.push_back({"a path that is not UTF-8", data, false});
  }
  cases.push_back({"free-form keys out of order",
                   rule_value(json::Value(json::Value::Object{{"b", 1}, {"a", 2}})), false});
  cases.push_back({"a free-form key repeated",
                   rule_value(json::Value(json::Value::Object{{"a", 1}, {"a", 2}})), false});
  cases.push_back({"a free-form 32-bit float", rule_value(json::Value(0.1f)), false});
  cases.push_back({"deeply nested free-form value", rule_value(deep), false});
  cases.push_back({"free-form value in reading order",
                   rule_value(json::Value(json::Value::Object{{"a", 1.5}, {"b", "x"}})), true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool exact = !c.exact;
    serialize_storage_data(c.data, &exact);
    EXPECT_EQ(exact, c.exact);

    TempDir temp;
    const JsonStorage storage(temp.path(), real_file_system());
    storage.save(c.data);
    const AppStorageData stored = fresh_load(storage);
    if (c.exact) {
      EXPECT_EQ(stored, c.data);
    }
    EXPECT_EQ(storage.load(), stored);
    EXPECT_EQ(serialize_storage_data(storage.load()), serialize_storage_data(stored));
  }

  // Deeper than the reader takes: still refused before anything is written.
  for (int i = 0; i < 30; ++i) {
    deep = json::Value::array({deep});
  }
  TempDir temp;
  const JsonStorage storage(temp.path(), real_file_system());
  EXPECT_TRUE(testing::error_of([&] {
                storage.save(rule_value(deep));
              }).starts_with("Storage JSON error: the document to save would not read back"));
  EXPECT_FALSE(fs::exists(storage.main_path()));
}

}  // namespace
}  // namespace quenbar::storage
