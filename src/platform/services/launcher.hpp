#pragma once

#include <chrono>
#include <string>

namespace quenbar::platform::services {

// How handing an address to the desktop ended.
struct LaunchResult {
  enum class Status {
    Launched,     // the desktop took the address
    StartFailed,  // the opener program could not be started or waited for; see error
    ExitFailed,   // the opener program ran and reported failure
  };
  Status status = Status::Launched;
  std::string error;  // the system's text, for StartFailed
};

struct LauncherOptions {
  // The program that opens an address with the user's default application, looked up
  // through PATH and given the address as its only argument (no shell).
  std::string opener = "xdg-open";
  // Ask the desktop's default handler for the address first (no child process to wait for).
  bool use_default_handler = true;
  // Ask the file manager to show a file selected, over the session bus, before falling
  // back to opening the file's folder.
  bool use_file_manager = true;
  // Some openers stay in the foreground with the application they started. One still
  // running after this long has handed the address over; it is reaped in the background.
  std::chrono::milliseconds opener_wait{5000};
  std::chrono::milliseconds file_manager_timeout{3000};
};

// Hands pages and files to the desktop. Every call returns within the waits above, so
// the thread that calls it is never held by a browser or file manager that keeps running.
class Launcher {
 public:
  explicit Launcher(LauncherOptions options = {}) : options_(std::move(options)) {}

  // Opens the address (a web page, or a file: URI) in its default application.
  LaunchResult open_uri(const std::string& uri) const;

  // Shows the file selected in the file manager, or else opens its folder. The path is
  // used as given (a symbolic link stays the link); a relative path is taken from the
  // working directory.
  LaunchResult reveal_file(const std::string& path) const;

 private:
  bool open_with_default_handler(const std::string& uri) const;
  bool show_in_file_manager(const std::string& file_uri) const;
  LaunchResult run_opener(const std::string& uri) const;

  LauncherOptions options_;
};

}  // namespace quenbar::platform::services
