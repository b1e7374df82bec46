#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quenbar::storage {

// The few file operations the storage engine performs. Tests derive from it to make a chosen
// operation fail; the engine never touches the disk except through it.
class FileSystem {
 public:
  struct Status {
    bool regular_file = false;
    bool directory = false;
  };

  virtual ~FileSystem() = default;

  // Metadata of the path, symbolic links followed. A missing entry (or a missing parent
  // directory) answers std::errc::no_such_file_or_directory.
  virtual std::error_code status(const std::filesystem::path& path, Status& out);
  // The whole content of a file.
  virtual std::error_code read_file(const std::filesystem::path& path, std::string& out);
  // Creates the directory and its missing parents (0777 before the umask).
  virtual std::error_code create_directories(const std::filesystem::path& path);
  // Creates or truncates a file for writing (0666 before the umask).
  virtual std::error_code open_for_write(const std::filesystem::path& path, int& fd);
  virtual std::error_code write_all(int fd, std::string_view bytes);
  // Forces the file's data to the device.
  virtual std::error_code sync_data(int fd);
  virtual std::error_code close(int fd);
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  virtual std::error_code remove(const std::filesystem::path& path);
  // Forces a directory's entries (a rename inside it) to the device.
  virtual std::error_code sync_directory(const std::filesystem::path& path);
};

// The process-wide real file system.
FileSystem& real_file_system();

// True for the errors that mean "nothing is there".
bool is_not_found(std::error_code error);

}  // namespace quenbar::storage
