#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "core/json/record.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::commands::tools {

// Where a proposed export name would put the source file, and whether that is free.
struct ExportNameDestination {
  std::string source_path;       // exactly as given
  std::string destination_path;  // the source's folder joined with the new name
  bool conflict = false;         // something is at the destination (never with same_path)
  bool same_path = false;        // the new name is the source's own, ignoring ASCII case

  friend bool operator==(const ExportNameDestination&, const ExportNameDestination&) = default;
};

inline auto json_record(json::Tag<ExportNameDestination>) {
  using D = ExportNameDestination;
  return json::record("ExportNameDestination", json::required("sourcePath", &D::source_path),
                      json::required("destinationPath", &D::destination_path),
                      json::required("conflict", &D::conflict),
                      json::required("samePath", &D::same_path));
}

// Checks the new name next to the source: the name's form, the source (an absolute path to a
// regular audio file, never a symbolic link) and the matching extension. Throws
// dispatch::CommandError with the first failed rule.
ExportNameDestination build_export_name_destination(const std::string& source_path,
                                                    const std::string& file_name,
                                                    storage::FileSystem& files);

using RenameFunction =
    std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>;

// Renames the source to the checked destination without ever replacing a file; answers the
// destination path. Throws dispatch::CommandError. `rename` is the exclusive rename (tests give
// their own).
std::string rename_export_file(const std::string& source_path, const std::string& file_name,
                               const RenameFunction& rename, storage::FileSystem& files);
std::string rename_export_file(const std::string& source_path, const std::string& file_name,
                               storage::FileSystem& files);

}  // namespace quenbar::commands::tools
