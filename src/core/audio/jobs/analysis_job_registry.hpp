#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace quenbar::audio::jobs {

// Raised when a job cannot be registered; what() is the text the page shows.
class JobRegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The application-wide map from job id to cancel flag. Copies share one map, so the
// dispatcher can hand the same registry to every command. At most one analysis or
// spectrum comparison is registered at a time.
class AnalysisJobRegistry {
 public:
  AnalysisJobRegistry();

  // Registers a job and returns its cancel flag. Refuses the same id first, then any
  // other running job.
  CancelFlag register_job(const std::string& job_id);

  // Sets the job's cancel flag; answers whether a job with that id was registered.
  bool cancel(const std::string& job_id);

  void remove(const std::string& job_id);

  bool contains(const std::string& job_id) const;

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::map<std::string, CancelFlag> jobs;
  };
  std::shared_ptr<Shared> shared_;
};

// Registers a job for the lifetime of the guard and removes it on every way out.
class RegisteredJob {
 public:
  RegisteredJob(AnalysisJobRegistry& registry, std::string job_id);
  ~RegisteredJob();
  RegisteredJob(const RegisteredJob&) = delete;
  RegisteredJob& operator=(const RegisteredJob&) = delete;

  const CancelFlag& cancel_flag() const { return flag_; }
  bool cancelled() const { return flag_->load(std::memory_order_relaxed); }

 private:
  AnalysisJobRegistry& registry_;
  std::string job_id_;
  CancelFlag flag_;
};

}  // namespace quenbar::audio::jobs
