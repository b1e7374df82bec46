/*
 * Loading and saving of the application settings for code that has an app handle; both answer an
 * AppSettings by value.
 */
#pragma once

#include "core/dispatch/app_handle.hpp"
#include "core/storage/records/settings/app_settings.hpp"

namespace quenbar::commands::settings {

storage::AppSettings load_settings(const dispatch::AppHandle& app);
storage::AppSettings save_settings(const dispatch::AppHandle& app,
                                   const storage::AppSettings& settings);

}  // namespace quenbar::commands::settings
