// GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ ("/" + text).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "platform/config/app_context.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

namespace quenbar::platform::config {
namespace {

constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Lives on the waiting caller's stack. After the join, an empty `context` means the build failed
// and `failure` says why.
struct ContextJob {
  const std::function<AppContext()>* build;
  std::optional<AppContext> context;
  std::string failure;
};

// An exception leaving a thread's function would end the process without our message, so it is
// stored as text instead.
void* run_job(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  try {
    job->context.emplace((*job->build)());
  } catch (const std::exception& error) {
    job->failure = error.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

}  // namespace

void fatal_start_up(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // _exit runs no exit handlers and flushes no streams, so the message is flushed here.
  std::fflush(stderr);
  ::_exit(101);
}

AppContext build_app_context(std::span<const assets::EmbeddedAsset> table) {
  AppConfig config;
  SemanticVersion version = parse_version(config.version);
  assets::AssetTable assets(table);
  // Table paths start with a slash: the page "index.html" is looked up as "/index.html".
  if (assets.find("/" + std::string(config.window.page)) == nullptr) {
    throw std::runtime_error("the embedded interface has no " + std::string(config.window.page));
  }
  return AppContext{config, version, assets};
}

AppContext build_on_context_thread(const std::function<AppContext()>& build) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The pthread calls return their error number instead of setting errno, so one variable carries
  // the first failure.
  int error = pthread_attr_setstacksize(&attributes, kContextStackSize);
  ContextJob job{&build, std::nullopt, {}};
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attributes, run_job, &job);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    fatal_start_up("unable to create thread with 8MiB stack: " + std::string(std::strerror(error)));
  }
  // Linux allows 15 characters in a thread name; this one has 14.
  pthread_setname_np(thread, "create-context");
  // The join must come before `job` is read or goes out of scope, because the thread writes to it.
  pthread_join(thread, nullptr);
  if (!job.context) {
    fatal_start_up(
        "thread 'create-context' panicked while creating the generated application "
        "context: " +
        job.failure);
  }
  return std::move(*job.context);
}

}  // namespace quenbar::platform::config
