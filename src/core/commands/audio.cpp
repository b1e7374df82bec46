#include "core/commands/registry.hpp"
#include "core/dispatch/command_table.hpp"

namespace quenbar::commands::audio {

bool cancel_audio_analysis(::quenbar::audio::jobs::AnalysisJobRegistry& jobs, const std::string& job_id) {
  return jobs.cancel(job_id);
}

}  // namespace quenbar::commands::audio

namespace quenbar::commands {

void register_audio_commands(dispatch::CommandTable& table) {
  using dispatch::Args;
  using dispatch::AppHandle;
  using dispatch::Mode;

  table.add("cancel_audio_analysis", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::Value(audio::cancel_audio_analysis(app.jobs(), args.required<std::string>("jobId")));
  });
}

}  // namespace quenbar::commands
