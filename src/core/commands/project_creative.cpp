// The commands that set a project's creative brief, production profile and track plan.
#include <optional>
#include <string>
#include <utility>

#include "core/commands/app_storage.hpp"
#include "core/commands/projects.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands {

// The three commands share one shape: read the project id and the optional payload, obtain the
// storage, then call one setter with the clock's current time. Each answers with whatever its
// setter returns, written as JSON.
void register_project_creative_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;
  using storage::JsonStorage;

  // null or a missing key clears the member. Arguments are read before the storage.
  table.add("set_project_creative_brief", Mode::Sync, [](const Args& args, AppHandle& app) {
    const auto project_id = args.required<std::string>("projectId");
    // An empty optional is passed on as it is, so setting and clearing share one command. The
    // local is not const because it is moved below, and moving from a const object would copy it.
    auto brief = args.optional<storage::CreativeBriefDraft>("creativeBrief");
    const JsonStorage storage = app_storage(app);
    return json::write(
        storage.set_project_creative_brief(project_id, std::move(brief), app.clock().now_ms()));
  });
  table.add("set_project_production_profile", Mode::Sync, [](const Args& args, AppHandle& app) {
    const auto project_id = args.required<std::string>("projectId");
    auto profile = args.optional<storage::ProductionProfileSnapshot>("productionProfile");
    // Obtaining the storage in its own statement places it after both argument reads and before
    // the clock is read.
    const JsonStorage storage = app_storage(app);
    return json::write(storage.set_project_production_profile(project_id, std::move(profile),
                                                              app.clock().now_ms()));
  });
  table.add("set_project_production_plan", Mode::Sync, [](const Args& args, AppHandle& app) {
    const auto project_id = args.required<std::string>("projectId");
    // The payload is already converted to its record type here, so the setter receives a typed
    // plan and not raw JSON.
    auto plan = args.optional<storage::ProductionPlanSnapshot>("productionPlan");
    const JsonStorage storage = app_storage(app);
    return json::write(
        storage.set_project_production_plan(project_id, std::move(plan), app.clock().now_ms()));
  });
}

}  // namespace quenbar::commands
