#pragma once

#include <functional>
#include <mutex>

namespace quenbar::audio::analysis {

// Thins a job's progress reports before they become events: the first report and the
// final 1.0 always pass; in between a report passes only when it has moved at least one
// percent past the last one sent, so the page sees at most about a hundred events per job.
// Reports never go backwards. Safe to call from several threads.
class ProgressThrottle {
 public:
  explicit ProgressThrottle(std::function<void(double)> send) : send_(std::move(send)) {}

  void operator()(double progress);

 private:
  static constexpr double kStep = 0.01;

  std::function<void(double)> send_;
  std::mutex mutex_;
  bool sent_any_ = false;
  bool sent_final_ = false;
  double last_ = 0.0;
};

}  // namespace quenbar::audio::analysis
