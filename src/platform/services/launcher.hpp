#pragma once

#include <chrono>
#include <string>

#include "core/dispatch/launcher.hpp"

namespace quenbar::platform::services {

using dispatch::LaunchResult;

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

// The desktop hand-off on Linux: the default handler, the file manager over the session
// bus, then the opener program. Every call returns within the waits above.
class Launcher final : public dispatch::Launcher {
 public:
  explicit Launcher(LauncherOptions options = {}) : options_(std::move(options)) {}

  LaunchResult open_uri(const std::string& uri) const override;
  LaunchResult reveal_file(const std::string& path) const override;

 private:
  bool open_with_default_handler(const std::string& uri) const;
  bool show_in_file_manager(const std::string& file_uri) const;
  LaunchResult run_opener(const std::string& uri) const;

  LauncherOptions options_;
};

}  // namespace quenbar::platform::services
