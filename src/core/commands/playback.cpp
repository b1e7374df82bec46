/*
 * Registers the commands that drive the playback engine, in two groups. The synchronous ones go
 * through a local helper that takes the engine from the app handle, runs one engine operation and
 * writes the returned state as JSON. The two loading commands are added to the table directly as
 * asynchronous, and both end in load_playback_path with a slot and a path.
 */
#include "core/audio/playback/playback_engine.hpp"
#include "core/commands/audio.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/command_table.hpp"

namespace quenbar::commands {

void register_playback_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;
  using ::quenbar::audio::playback::PlaybackSlotId;
  using ::quenbar::audio::playback::PlaybackState;

  // Every playback command answers the whole player state.
  const auto sync = [&table](const char* name, auto operation) {
    // The handler holds its own copy of operation, because the helper's parameter is gone once
    // registration returns. The table is captured by reference only in the helper, which is used
    // during registration alone.
    table.add(name, Mode::Sync, [operation](const Args& args, AppHandle& app) {
      const PlaybackState state = operation(args, app.playback());
      return json::write(state);
    });
  };
  using Engine = ::quenbar::audio::playback::PlaybackEngine;

  sync("get_playback_state", [](const Args&, Engine& engine) { return engine.state(); });
  sync("clear_playback_slot", [](const Args& args, Engine& engine) {
    return engine.clear_slot(args.required<PlaybackSlotId>("slot"));
  });
  sync("select_playback_slot", [](const Args& args, Engine& engine) {
    return engine.select_slot(args.required<PlaybackSlotId>("slot"));
  });
  sync("play_playback", [](const Args&, Engine& engine) { return engine.play(); });
  sync("pause_playback", [](const Args&, Engine& engine) { return engine.pause(); });
  sync("stop_playback", [](const Args&, Engine& engine) { return engine.stop(); });
  sync("seek_playback", [](const Args& args, Engine& engine) {
    return engine.seek(args.required<double>("positionSeconds"));
  });
  sync("set_playback_volume", [](const Args& args, Engine& engine) {
    return engine.set_volume(args.required<float>("volume"));
  });
  sync("set_playback_slot_volume", [](const Args& args, Engine& engine) {
    // Reading the slot into a local fixes the order of the two reads. As two arguments of one call
    // their order would be unspecified, and so would be which of two bad arguments is met first.
    const auto slot = args.required<PlaybackSlotId>("slot");
    return engine.set_slot_volume(slot, args.required<float>("volume"));
  });
  sync("set_playback_loudness_match_enabled", [](const Args& args, Engine& engine) {
    return engine.set_loudness_match_enabled(args.required<bool>("enabled"));
  });

  // Decoding and measuring run on the worker pool; the answer is the state after the load.
  constexpr const char* kLoadFailure = "Playback load task failed";
  table.add(
      "load_playback_slot", Mode::Async,
      [](const Args& args, AppHandle& app) {
        const auto slot = args.required<PlaybackSlotId>("slot");
        const auto path = args.path("path");
        return json::write(audio::load_playback_path(app.playback(), slot, path));
      },
      kLoadFailure);
  table.add(
      "load_playback_file", Mode::Async,
      [](const Args& args, AppHandle& app) {
        const auto path = args.path("path");
        // The target is whichever slot is active when this line runs on the worker, so a selection
        // made before then decides where the file goes.
        const PlaybackSlotId slot = app.playback().state().active_slot;
        return json::write(audio::load_playback_path(app.playback(), slot, path));
      },
      kLoadFailure);
}

}  // namespace quenbar::commands
