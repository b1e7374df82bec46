/*
 * Exposes the ear training progress as three synchronous commands. Each handler calls a thin
 * function that obtains the storage from the app handle for that one call, runs a single storage
 * method and returns its result, which the handler writes as JSON. No progress is cached here
 * between calls.
 */
#include "core/commands/ear_training.hpp"

#include "core/commands/app_storage.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::ear_training {

storage::EarTrainingProgress load_ear_training_progress(const dispatch::AppHandle& app) {
  return app_storage(app).load_ear_training_progress();
}

storage::EarTrainingProgress record_ear_training_session(
    const dispatch::AppHandle& app, const storage::EarTrainingSessionRecord& session) {
  return app_storage(app).record_ear_training_session(session);
}

storage::EarTrainingProgress reset_ear_training_progress(const dispatch::AppHandle& app) {
  return app_storage(app).reset_ear_training_progress();
}

}  // namespace quenbar::commands::ear_training

namespace quenbar::commands {

void register_ear_training_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("load_ear_training_progress", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(ear_training::load_ear_training_progress(app));
  });
  // The session argument is converted before record_ear_training_session runs, so if reading it
  // throws, the storage has not been obtained and nothing is recorded.
  table.add("record_ear_training_session", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::write(ear_training::record_ear_training_session(
        app, args.required<storage::EarTrainingSessionRecord>("session")));
  });
  table.add("reset_ear_training_progress", Mode::Sync, [](const Args&, AppHandle& app) {
    return json::write(ear_training::reset_ear_training_progress(app));
  });
}

}  // namespace quenbar::commands
