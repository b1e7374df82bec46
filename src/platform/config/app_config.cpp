/*
 * Holds the fixed tables behind the shell's configuration and the functions that read them. The
 * version text is split into numbers, the directive table is joined into the policy sent with a
 * page, and the operation table decides what the bridge will run.
 */
#include "platform/config/app_config.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace quenbar::platform::config {
namespace {

// page_policy() finds the script directive by its leading "script-src ", so keep that spelling.
constexpr std::array<std::string_view, 9> kDirectives = {
    "default-src 'self'", "script-src 'self'", "style-src 'self'",
    "img-src 'self'",     "font-src 'self'",   "connect-src 'self'",
    "object-src 'none'",  "base-uri 'none'",   "frame-ancestors 'none'",
};

// The shell injects no script into the page (events are delivered through the web view's
// function call, which the policy does not govern), so it adds no hash of its own.
constexpr std::string_view kShellScriptHashes = "";

// Names are written without "plugin:". A new operation needs an entry here and a branch in
// Bridge::run_operation.
constexpr std::array<std::string_view, 8> kOperations = {
    "event|listen",   "event|unlisten", "event|ready", "window|scale_factor",
    "window|destroy", "dialog|open",    "dialog|save", "dialog|confirm",
};

}  // namespace

// Reads digits, then a dot, twice, and digits up to the end of the text. "1.0.0" gives 1, 0, 0;
// "1.2", "1..2" and "1.2.3-beta" throw, as does a number too large for unsigned.
SemanticVersion parse_version(std::string_view text) {
  unsigned parts[3] = {};
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parts[i]);
    bool last = i == 2;
    if (error != std::errc() || end == rest.data() ||
        (last ? end != rest.data() + rest.size()
              : (end == rest.data() + rest.size() || *end != '.'))) {
      throw std::invalid_argument("not a semantic version: " + std::string(text));
    }
    // Skips the digits and, except after the last number, the dot.
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + (last ? 0 : 1));
  }
  return {parts[0], parts[1], parts[2]};
}

std::span<const std::string_view> policy_directives() {
  return kDirectives;
}

std::string page_policy(std::string_view page_script_hashes) {
  std::string policy;
  for (std::string_view directive : kDirectives) {
    if (!policy.empty()) {
      policy += "; ";
    }
    policy += directive;
    if (directive.starts_with("script-src ")) {
      for (std::string_view hashes : {kShellScriptHashes, page_script_hashes}) {
        // An empty list adds nothing, not even its separating space.
        if (!hashes.empty()) {
          policy += ' ';
          policy += hashes;
        }
      }
    }
  }
  return policy;
}

std::span<const std::string_view> permitted_operations() {
  return kOperations;
}

// Both the label and the whole operation name must match exactly.
bool is_permitted(std::string_view operation, std::string_view window_label) {
  return window_label == AppConfig{}.window.label &&
         std::find(kOperations.begin(), kOperations.end(), operation) != kOperations.end();
}

}  // namespace quenbar::platform::config
