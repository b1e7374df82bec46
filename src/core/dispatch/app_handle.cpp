/*
 * Holds what commands reach the outside world through, settling the clock and file system
 * fallbacks once in the constructor. The launcher and the event sink have no fallback: asking for
 * a missing launcher throws, while events sent without a sink vanish. Unless a data root was given
 * at start, the environment is read again at each call.
 */
#include "core/dispatch/app_handle.hpp"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "core/dispatch/event_sink.hpp"
#include "core/json/writer.hpp"

namespace quenbar::dispatch {

AppHandle::AppHandle(EventSink* events, std::shared_ptr<audio::playback::AudioOutput> audio_output,
                     const Launcher* launcher, HandleServices services)
    : events_(events),
      launcher_(launcher),
      clock_(services.clock != nullptr ? services.clock : &system_clock()),
      files_(services.files != nullptr ? services.files : &storage::real_file_system()),
      data_root_(std::move(services.data_root)),
      playback_(std::move(audio_output)) {}

const Launcher& AppHandle::launcher() const {
  if (launcher_ == nullptr) {
    throw std::logic_error("the application was started without a desktop launcher");
  }
  return *launcher_;
}

std::filesystem::path AppHandle::data_root() const {
  if (data_root_) {
    return *data_root_;
  }
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg);
  }
  // An empty or relative HOME falls through to the throw; HOME=/home/u gives /home/u/.local/share.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share";
  }
  throw std::runtime_error("neither XDG_DATA_HOME nor HOME names an absolute directory");
}

void AppHandle::emit(std::string_view event, const json::Value& payload) const {
  if (events_ == nullptr) {
    return;
  }
  // Writing the JSON is inside the try as well, so an exception from it also stays here.
  try {
    events_->emit(event, json::write_compact(payload));
  } catch (...) {
    // Delivery failures are not the sender's concern.
  }
}

}  // namespace quenbar::dispatch
