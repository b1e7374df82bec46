#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/audio/jobs/analysis_job_registry.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "core/dispatch/clock.hpp"
#include "core/json/value.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::dispatch {

class EventSink;
class Launcher;

// What the commands read the time and the disk through; the real ones unless a test gives its
// own. Both must outlive the handle.
struct HandleServices {
  const Clock* clock = nullptr;                    // none: the system's clock
  storage::FileSystem* files = nullptr;            // none: the real file system
  std::optional<std::filesystem::path> data_root;  // none: from the environment
};

// The running application as commands see it: the per-user data location, the clock and the
// file system, event broadcast, the desktop hand-off and the two application-wide singletons.
class AppHandle {
 public:
  // audio_output: the platform's sound system for the player; none where nothing plays.
  // launcher: the platform's desktop hand-off; none where nothing is opened.
  explicit AppHandle(EventSink* events = nullptr,
                     std::shared_ptr<audio::playback::AudioOutput> audio_output = nullptr,
                     const Launcher* launcher = nullptr, HandleServices services = {});

  // The XDG data root ($XDG_DATA_HOME, else ~/.local/share), or the one given at start.
  // Throws std::runtime_error with the reason when none is known.
  std::filesystem::path data_root() const;

  const Clock& clock() const { return *clock_; }
  storage::FileSystem& files() const { return *files_; }

  // Sends an event to the page. A failure to deliver is ignored, as the sender would.
  void emit(std::string_view event, const json::Value& payload) const;

  // The desktop hand-off given at start. Throws std::logic_error when none was given.
  const Launcher& launcher() const;

  audio::jobs::AnalysisJobRegistry& jobs() { return jobs_; }
  audio::playback::PlaybackEngine& playback() { return playback_; }

 private:
  EventSink* events_;
  const Launcher* launcher_;
  const Clock* clock_;
  storage::FileSystem* files_;
  std::optional<std::filesystem::path> data_root_;
  audio::jobs::AnalysisJobRegistry jobs_;
  audio::playback::PlaybackEngine playback_;
};

}  // namespace quenbar::dispatch
