#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/assets/asset_table.hpp"
#include "platform/config/app_config.hpp"

namespace quenbar::platform::config {

// What the shell runs with: the configuration and the embedded interface.
struct AppContext {
  AppConfig config;
  SemanticVersion version;
  assets::AssetTable assets;
};

// Checks and assembles the context. Throws when the version does not parse, the table is
// not sorted or it has no page to show.
AppContext build_app_context(std::span<const assets::EmbeddedAsset> table);

// Runs `build` once on its own thread with an 8 MiB stack and waits for it. Fatal (exit
// status 101, one line on standard error) when the thread cannot be created or `build`
// throws.
AppContext build_on_context_thread(const std::function<AppContext()>& build);

// Prints "{message}" and ends the process at once with status 101.
[[noreturn]] void fatal_start_up(const std::string& message);

}  // namespace quenbar::platform::config
