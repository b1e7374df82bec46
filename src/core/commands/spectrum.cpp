/*
 * Runs a spectrum comparison of two audio files as a cancellable job and offers it as an
 * asynchronous command. The command reads the job id and both paths, registers the job, and passes
 * its cancel flag and a progress callback to the comparison. The result goes back as JSON, while
 * progress goes out as events along the way.
 */
#include <exception>
#include <string>

#include "core/audio/jobs/analysis_job_registry.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/spectrum/compare_spectrum_files.hpp"
#include "core/audio/spectrum/spectrum_error.hpp"
#include "core/commands/audio.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"

namespace quenbar::commands::audio {
namespace {

// Used twice, for run_task and for the table entry, so both report a failed task in the same
// words.
constexpr std::string_view kSpectrumTaskFailure = "Spectrum comparison task failed";

}  // namespace

// Compares the long-term spectra of two files as one job of the shared registry,
// sending "spectrum-progress" events; the job is removed however the comparison ends.
json::Value compare_audio_spectrum(dispatch::AppHandle& app, const std::string& job_id,
                                   const std::string& a_path, const std::string& b_path) {
  // Must stay a named local: the cancel flag passed below belongs to it, and its destructor ends
  // the registration on a normal return and on an exception alike. The leading :: is needed
  // because a plain audio:: would mean quenbar::commands::audio here.
  const ::quenbar::audio::jobs::RegisteredJob job(app.jobs(), job_id);
  return dispatch::run_task<::quenbar::audio::spectrum::SpectrumError,
                            ::quenbar::audio::pcm::PcmDecodeError>(kSpectrumTaskFailure, [&] {
    const auto result = ::quenbar::audio::spectrum::compare_spectrum_files(
        a_path, b_path, *job.cancel_flag(), [&](double progress) {
          // Each event carries the job id, so a listener can tell apart the progress of several
          // comparisons.
          app.emit("spectrum-progress", json::write(SpectrumProgressEvent{job_id, progress}));
        });
    return json::write(result);
  });
}

}  // namespace quenbar::commands::audio

namespace quenbar::commands {

void register_spectrum_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;

  table.add(
      "compare_audio_spectrum", dispatch::Mode::Async,
      [](const Args& args, AppHandle& app) {
        const auto job_id = args.required<std::string>("jobId");
        const auto a_path = args.path("aPath");
        const auto b_path = args.path("bPath");
        return audio::compare_audio_spectrum(app, job_id, a_path, b_path);
      },
      std::string(audio::kSpectrumTaskFailure));
}

}  // namespace quenbar::commands
