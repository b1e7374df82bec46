/*
 * Renames a file without replacing an existing one, first with the kernel's own flag and otherwise
 * by linking and unlinking. Both functions answer an empty error code on success.
 */
#include "core/commands/tools/exclusive_rename.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace quenbar::commands::tools {
namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

}  // namespace

std::error_code link_then_unlink(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  // link() fails with EEXIST when the new name is taken, so test and creation are one step with no
  // gap between them.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return last_error();
  }
  if (::unlink(from.c_str()) != 0) {
    // Kept before the second unlink, which may overwrite errno.
    const std::error_code error = last_error();
    ::unlink(to.c_str());
    return error;
  }
  return {};
}

std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  // EINVAL: this file system does not take the flag; ENOSYS: the kernel has no renameat2.
  if (errno == EINVAL || errno == ENOSYS) {
    return link_then_unlink(from, to);
  }
  return last_error();
}

}  // namespace quenbar::commands::tools
