#pragma once

#include "core/dispatch/app_handle.hpp"
#include "core/storage/document/json_storage.hpp"

namespace quenbar::commands {

inline constexpr const char* kAppIdentifier = "com.quenbar.desktop";
inline constexpr const char* kLegacyAppIdentifier = "com.corvelanthis.desktop";

// The storage of the application data directory, after copying data kept under the legacy
// names. Every storage-backed command calls it first. Throws dispatch::CommandError with
// "Could not resolve app data directory: ..." or "Could not migrate legacy app data: ...".
storage::JsonStorage app_storage(const dispatch::AppHandle& app);

}  // namespace quenbar::commands
