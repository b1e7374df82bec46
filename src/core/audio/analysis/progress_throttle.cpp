#include "core/audio/analysis/progress_throttle.hpp"

namespace quenbar::audio::analysis {

void ProgressThrottle::operator()(double progress) {
  std::lock_guard lock(mutex_);
  if (sent_final_) {
    return;
  }
  const bool final = progress >= 1.0;
  if (sent_any_ && !final && progress < last_ + kStep) {
    return;
  }
  sent_any_ = true;
  sent_final_ = final;
  last_ = progress;
  // Sent under the lock so that events leave in the order they were admitted.
  send_(progress);
}

}  // namespace quenbar::audio::analysis
