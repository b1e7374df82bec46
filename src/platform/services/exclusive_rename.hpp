#pragma once

#include <filesystem>
#include <system_error>

namespace quenbar::platform::services {

// Renames `from` to `to` in one step and never replaces anything at `to`: when the
// destination exists (even if it appeared a moment ago) the answer is EEXIST and nothing
// moves. A file system that cannot promise this answers its own error instead of falling
// back to a rename that could replace.
std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

}  // namespace quenbar::platform::services
