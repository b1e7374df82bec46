#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quenbar::platform::config {

// The single window the shell creates at start-up.
struct WindowConfig {
  std::string_view label = "main";
  std::string_view page = "index.html";
  std::string_view title = "Quenbar";
  int width = 1120;  // logical pixels
  int height = 720;
  int min_width = 900;
  int min_height = 600;
  bool resizable = true;
  bool drag_drop = true;  // dropped files reach the page as events, never as a navigation
};

// The application scheme: the page and every asset it loads come from here.
inline constexpr std::string_view kScheme = "quenbar";
inline constexpr std::string_view kHost = "app";
inline constexpr std::string_view kOrigin = "quenbar://app";

// The fixed configuration compiled into the executable.
struct AppConfig {
  std::string_view product_name = "Quenbar";
  std::string_view executable_name = "quenbar";
  std::string_view version = "1.0.0";
  std::string_view identifier = "com.quenbar.desktop";
  std::string_view description = "Quenbar desktop application shell";
  WindowConfig window;
};

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
};

// "MAJOR.MINOR.PATCH" with plain decimal numbers; throws std::invalid_argument otherwise.
SemanticVersion parse_version(std::string_view text);

// The page's content security policy directives, in order. The page's own origin is the
// application scheme; the bridge is a message handler, not a fetchable scheme, so the page
// needs no connection beyond its own origin (it reads the bundled font and licence).
std::span<const std::string_view> policy_directives();

// The policy text sent with a page: the directives joined with "; ", with the shell's
// injected-script hashes and the page's own inline-script hashes added to script-src.
std::string page_policy(std::string_view page_script_hashes);

// The shell operations the page may call ("window|destroy", ...), all for the window
// labelled "main". Application commands need no entry.
std::span<const std::string_view> permitted_operations();
bool is_permitted(std::string_view operation, std::string_view window_label);

}  // namespace quenbar::platform::config
