/*
 * Keeps track of the running analysis job and lets others cancel it by ID. Registration refuses a
 * second job while one is present, and RegisteredJob ties an entry to a scope. The map in the
 * shared state is touched only under its mutex.
 */
#include "core/audio/jobs/analysis_job_registry.hpp"

namespace quenbar::audio::jobs {

AnalysisJobRegistry::AnalysisJobRegistry() : shared_(std::make_shared<Shared>()) {}

CancelFlag AnalysisJobRegistry::register_job(const std::string& job_id) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->jobs.contains(job_id)) {
    throw JobRegistryError("An analysis job with this ID is already running.");
  }
  if (!shared_->jobs.empty()) {
    throw JobRegistryError("Another audio analysis is already running.");
  }
  auto flag = std::make_shared<std::atomic<bool>>(false);
  // The map and the caller share the flag, so it outlives remove() for as long as the job holds
  // it.
  shared_->jobs.emplace(job_id, flag);
  return flag;
}

bool AnalysisJobRegistry::cancel(const std::string& job_id) {
  std::lock_guard lock(shared_->mutex);
  auto it = shared_->jobs.find(job_id);
  if (it == shared_->jobs.end()) {
    return false;
  }
  it->second->store(true);
  return true;
}

void AnalysisJobRegistry::remove(const std::string& job_id) {
  std::lock_guard lock(shared_->mutex);
  shared_->jobs.erase(job_id);
}

bool AnalysisJobRegistry::contains(const std::string& job_id) const {
  std::lock_guard lock(shared_->mutex);
  return shared_->jobs.contains(job_id);
}

// If register_job throws, the destructor does not run, so a refused duplicate cannot remove the
// running job's entry.
RegisteredJob::RegisteredJob(AnalysisJobRegistry& registry, std::string job_id)
    : registry_(registry), job_id_(std::move(job_id)), flag_(registry_.register_job(job_id_)) {}

RegisteredJob::~RegisteredJob() {
  registry_.remove(job_id_);
}

}  // namespace quenbar::audio::jobs
