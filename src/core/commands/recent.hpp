/*
 * Declares the functions behind the recent-file and session commands, which return typed records
 * and take all their state from the app handle.
 */
#pragma once

#include <string>
#include <vector>

#include "core/dispatch/app_handle.hpp"
#include "core/storage/records/settings/current_session.hpp"
#include "core/storage/records/settings/recent_file.hpp"

namespace quenbar::commands::recent {

// The path is taken by value so that it can be moved on into the storage; a caller that still
// needs its string passes a copy.
std::vector<storage::RecentFile> add_recent_file(const dispatch::AppHandle& app, std::string path);
storage::CurrentSession open_recent_file(const dispatch::AppHandle& app, std::string path);
std::vector<storage::RecentFile> load_recent_files(const dispatch::AppHandle& app);
std::vector<storage::RecentFile> clear_recent_files(const dispatch::AppHandle& app);
storage::CurrentSession load_current_session(const dispatch::AppHandle& app);
storage::CurrentSession clear_current_session(const dispatch::AppHandle& app);

}  // namespace quenbar::commands::recent
