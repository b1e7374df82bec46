/*
 * Checks that the registry admits one job at a time. A RegisteredJob enters its id when
 * constructed, throws if a job is already running, and removes the id when its scope ends; a
 * cancel by id through the registry shows up in the job's own cancelled().
 */
#include "core/audio/jobs/analysis_job_registry.hpp"

#include <gtest/gtest.h>

namespace quenbar::audio::jobs {
namespace {

TEST(AnalysisJobRegistry, RunsOneJobAtATime) {
  AnalysisJobRegistry registry;
  {
    RegisteredJob first(registry, "analysis-1");
    try {
      RegisteredJob same(registry, "analysis-1");
      FAIL() << "the same id was registered twice";
    } catch (const JobRegistryError& error) {
      EXPECT_STREQ(error.what(), "An analysis job with this ID is already running.");
    }
    try {
      RegisteredJob other(registry, "spectrum-2");
      FAIL() << "a second job was registered";
    } catch (const JobRegistryError& error) {
      EXPECT_STREQ(error.what(), "Another audio analysis is already running.");
    }
    // A refused registration must not take the running job out of the registry.
    EXPECT_TRUE(registry.contains("analysis-1"));
    EXPECT_FALSE(first.cancelled());
    EXPECT_TRUE(registry.cancel("analysis-1"));
    EXPECT_TRUE(first.cancelled());
  }
  EXPECT_FALSE(registry.contains("analysis-1"));
  EXPECT_FALSE(registry.cancel("analysis-1"));

  // Copies share one state, so a job registered through the copy is visible in the original.
  AnalysisJobRegistry copy = registry;
  RegisteredJob next(copy, "analysis-3");
  EXPECT_TRUE(registry.contains("analysis-3"));
}

}  // namespace
}  // namespace quenbar::audio::jobs
