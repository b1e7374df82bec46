/*
 * Passes RENAME_NOREPLACE to renameat2, so the kernel checks the destination within the rename
 * itself; AT_FDCWD makes relative paths start at the working directory.
 */
#include "platform/services/exclusive_rename.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace quenbar::platform::services {

std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  return {errno, std::generic_category()};
}

}  // namespace quenbar::platform::services
