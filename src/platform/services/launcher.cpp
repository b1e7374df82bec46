/*
 * Opens addresses and shows files by trying one desktop service after another. open_uri asks the
 * default handler and then runs the opener program; reveal_file asks the file manager and then
 * passes the file's folder to open_uri. Errors of the first attempts are freed unread and just
 * lead to the next one, so a failure the caller sees comes from the opener or from a folder that
 * has no URI.
 */
#include "platform/services/launcher.hpp"

#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace quenbar::platform::services {
namespace {

// unique_ptr skips the deleter for null, so a call that set no error can be wrapped as well.
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
using CharPtr = std::unique_ptr<char, GFree>;

// Gives an empty string when GLib cannot convert the path, as with a relative one; both uses in
// reveal_file treat that as failure.
std::string file_uri(const std::filesystem::path& path) {
  GError* raw = nullptr;
  CharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  ErrorPtr error(raw);
  return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

LaunchResult Launcher::open_uri(const std::string& uri) const {
  if (options_.use_default_handler && open_with_default_handler(uri)) {
    return {};
  }
  return run_opener(uri);
}

LaunchResult Launcher::reveal_file(const std::string& path) const {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  // absolute() returns an empty path on error; the path is then used as it was given.
  if (absolute.empty()) {
    absolute = path;
  }
  if (options_.use_file_manager && show_in_file_manager(file_uri(absolute))) {
    return {};
  }
  // "/home/a/b.txt" opens "/home/a"; a bare name without a parent opens "/".
  std::filesystem::path folder = absolute.parent_path();
  std::string folder_uri = file_uri(folder.empty() ? std::filesystem::path("/") : folder);
  if (folder_uri.empty()) {
    return {LaunchResult::Status::StartFailed, std::strerror(EINVAL)};
  }
  return open_uri(folder_uri);
}

bool Launcher::open_with_default_handler(const std::string& uri) const {
  GError* raw = nullptr;
  gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw);
  ErrorPtr error(raw);
  return launched != FALSE;
}

// Blocks the caller until the file manager answers or file_manager_timeout has passed.
bool Launcher::show_in_file_manager(const std::string& uri) const {
  if (uri.empty()) {
    return false;
  }
  GError* raw = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  ErrorPtr bus_error(raw);
  if (bus == nullptr) {
    return false;
  }
  // "^as" reads this array up to its null entry, so the terminator is required.
  const char* uris[] = {uri.c_str(), nullptr};
  raw = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, static_cast<int>(options_.file_manager_timeout.count()), nullptr,
      &raw);
  ErrorPtr call_error(raw);
  g_object_unref(bus);
  if (reply == nullptr) {
    return false;
  }
  g_variant_unref(reply);
  return true;
}

LaunchResult Launcher::run_opener(const std::string& uri) const {
  // posix_spawnp takes non-const argument pointers, hence the local copies.
  std::string program = options_.opener;
  std::string address = uri;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The child inherits standard streams, environment and working directory.
  int spawn_error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (spawn_error != 0) {
    return {LaunchResult::Status::StartFailed, std::strerror(spawn_error)};
  }

  const auto deadline = std::chrono::steady_clock::now() + options_.opener_wait;
  // Looks at the child every 10 ms. waitpid gives the pid once it has ended, 0 while it runs and
  // -1 on error, where EINTR just means another round.
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
      }
      // Covers a non-zero exit code as well as death by a signal.
      return {LaunchResult::Status::ExitFailed, {}};
    }
    if (done < 0 && errno != EINTR) {
      return {LaunchResult::Status::StartFailed, std::strerror(errno)};
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Still in the foreground with what it started: the address was handed over.
      std::thread([pid] {
        int ignored = 0;
        // Waits until the child ends, so it does not stay a zombie; the pid is captured by value
        // because run_opener has returned by then.
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace quenbar::platform::services
