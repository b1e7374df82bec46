#pragma once

namespace quenbar::audio::metrics {

// Where the measurement engine runs the parts of its work that keep state of
// their own (the musical inspector, the problem map and the true peak).
enum class ConsumerPlacement {
  // On worker threads of the engine's own, beside its other measures.
  worker_thread,
  // All on the thread that pushes the frames.
  caller_thread,
};

}  // namespace quenbar::audio::metrics
