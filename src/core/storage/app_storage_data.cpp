#include "core/storage/app_storage_data.hpp"

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::storage {

namespace {

// Reads the document out of a parsed value that it may take apart: the records carried as JSON
// are moved out of it rather than copied.
void take_document(json::Value& value, AppStorageData& out) {
  json::Value* history = nullptr;
  json::Value* projects = nullptr;
  json::Value* references = nullptr;
  const auto carried = [](json::Value*& slot) {
    return [&slot](const json::Value& member) {
      if (!member.is_array()) {
        throw json::invalid_type(member, "a sequence");
      }
      // The member lives inside `value`, which is not const.
      slot = const_cast<json::Value*>(&member);
    };
  };
  const auto absent = [] {};

  json::ObjectReader reader(value, "AppStorageData");
  reader.defaulted("schemaVersion", out.schema_version, std::uint32_t{1})
      .required("settings", out.settings)
      .required("recentFiles", out.recent_files)
      .required("currentSession", out.current_session)
      .custom("analysisHistory", carried(history), absent)
      .custom("trackProjects", carried(projects), absent)
      .custom("references", carried(references), absent)
      .defaulted("earTrainingProgress", out.ear_training_progress);
  reader.finish();

  const auto take = [](json::Value* member, std::vector<json::Value>& into) {
    if (member != nullptr) {
      into = std::move(member->as_array());
    } else {
      into.clear();
    }
  };
  take(history, out.analysis_history);
  take(projects, out.track_projects);
  take(references, out.references);
}

}  // namespace

void from_json(const json::Value& value, AppStorageData& out) {
  json::Value copy = value;
  take_document(copy, out);
}

json::Value to_json(const AppStorageData& data) {
  json::Value out = json::Value::object();
  out.set("schemaVersion", data.schema_version)
      .set("settings", to_json(data.settings))
      .set("recentFiles", json::write(data.recent_files))
      .set("currentSession", to_json(data.current_session))
      .set("analysisHistory", json::write(data.analysis_history))
      .set("trackProjects", json::write(data.track_projects))
      .set("references", json::write(data.references))
      .set("earTrainingProgress", to_json(data.ear_training_progress));
  return out;
}

std::string serialize_storage_data(const AppStorageData& data) {
  return json::write_pretty(to_json(data));
}

AppStorageData parse_storage_data(std::string_view text) {
  json::Value root = json::parse(text);
  AppStorageData data;
  take_document(root, data);
  return data;
}

}  // namespace quenbar::storage
