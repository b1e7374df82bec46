#pragma once

#include <filesystem>
#include <system_error>

namespace quenbar::commands::tools {

// Renames `from` to `to` and never replaces anything at `to`: when the destination exists
// (even if it appeared a moment ago) the answer is EEXIST and nothing moves. Uses the
// kernel's no-replace rename; where the file system lacks it, links the new name (which
// fails on an existing one) and then removes the old. Never falls back to a plain rename.
std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

// The fallback on its own: link `to`, then unlink `from` (taking `to` away again if that
// fails, so the file keeps exactly one name).
std::error_code link_then_unlink(const std::filesystem::path& from,
                                 const std::filesystem::path& to);

}  // namespace quenbar::commands::tools
