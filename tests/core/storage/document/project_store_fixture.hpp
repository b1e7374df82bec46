// A store in a temporary folder for the project and reference operations, with the helpers
// their tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_fixture.hpp"
#include "core/storage/records/production/creative_fixture.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::storage::testing {

class ProjectStoreTest : public ::testing::Test {
 protected:
  ProjectStoreTest() : storage_(temp_.path() / "store", real_file_system()) {}

  // The stored main file's bytes ("" before the first save).
  std::string stored() const { return read_file(storage_.main_path()).value_or(""); }

  // A regular file (empty) in the test's folder; its path.
  std::string make_file(const std::string& name) const {
    const auto path = temp_.path() / "files" / name;
    write_file(path, "");
    return path.string();
  }

  // A folder in the test's folder; its path.
  std::string make_folder(const std::string& name) const {
    const auto path = temp_.path() / "files" / name;
    fs::create_directories(path);
    return path.string();
  }

  // A history entry with this id.
  static AnalysisHistoryEntry entry(const std::string& id) {
    AnalysisHistoryEntry e = sample_entry();
    e.id = id;
    return e;
  }

  // Projects created at times 1, 2, ... (so the last is first); their ids, oldest first.
  std::vector<std::string> create_projects(std::size_t count, std::uint64_t first_ms = 1) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
      ids.push_back(storage_.create_track_project("P" + std::to_string(i), first_ms + i)[0].id);
    }
    return ids;
  }

  // Gives the project a beat profile and its plan with a musical insight taken from the entry
  // (which must be the project's final analysis).
  void add_plan_with_insight(const std::string& project_id, const std::string& entry_id,
                             std::uint64_t now_ms) const {
    storage_.set_project_production_profile(project_id, beat_profile(), now_ms);
    ProductionPlanSnapshot plan = plan_for(beat_profile());
    plan.musical_insight = MusicalInsightSelection{entry_id, MusicalStyleCueId::SectionContrast};
    storage_.set_project_production_plan(project_id, plan, now_ms);
  }

  // The stored project with this id.
  TrackProject project(const std::string& id) const {
    for (const TrackProject& p : storage_.load_track_projects()) {
      if (p.id == id) {
        return p;
      }
    }
    throw std::logic_error("no project " + id);
  }

  static std::vector<std::string> ids_of(const std::vector<TrackProject>& projects) {
    std::vector<std::string> ids;
    for (const TrackProject& p : projects) {
      ids.push_back(p.id);
    }
    return ids;
  }

  // An entry for add_reference_entry naming an existing file.
  NewReferenceEntry new_reference(const std::string& path, const std::string& title = "Ref") {
    NewReferenceEntry e;
    e.path = path;
    e.file_name = "ref.wav";
    e.title = title;
    e.file = *sample_entry().file_info;
    e.analysis = sample_analysis();
    return e;
  }

  TempDir temp_;
  JsonStorage storage_;
};

}  // namespace quenbar::storage::testing
