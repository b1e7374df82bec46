#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

// Reads one storage file. No document for a missing file or one holding only white space.
// Throws StorageError: Io when the file is there but cannot be read (a directory, say),
// Json when its text is not a document (bytes that are not UTF-8 included). `bytes`, when
// given, receives what was read.
std::optional<AppStorageData> read_storage_file(const std::filesystem::path& path, FileSystem& fs,
                                                std::string* bytes = nullptr);

}  // namespace quenbar::storage
