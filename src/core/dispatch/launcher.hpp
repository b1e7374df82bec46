#pragma once

#include <string>

namespace quenbar::dispatch {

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

// Hands pages and files to the desktop; the platform gives the implementation at start.
// Every call returns within a bounded wait, so the calling thread is never held by a
// browser or file manager that keeps running.
class Launcher {
 public:
  virtual ~Launcher() = default;

  // Opens the address (a web page, or a file: URI) in its default application.
  virtual LaunchResult open_uri(const std::string& uri) const = 0;

  // Shows the file selected in the file manager, or else opens its folder. The path is
  // used as given (a symbolic link stays the link); a relative path is taken from the
  // working directory.
  virtual LaunchResult reveal_file(const std::string& path) const = 0;
};

}  // namespace quenbar::dispatch
