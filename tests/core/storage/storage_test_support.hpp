#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/storage/store/file_system.hpp"
#include "core/storage/store/storage_error.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::storage::testing {

namespace fs = std::filesystem;

// The storage error a call throws, or "(no error)".
inline std::string error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const StorageError& error) {
    return error.what();
  }
  return "(no error)";
}

// A fresh folder removed with everything in it; the shared fixture of the core tests.
using TempDir = ::quenbar::testing::TempFolder;

inline void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// The file's bytes, or nothing when there is no regular file.
inline std::optional<std::string> read_file(const fs::path& path) {
  if (!fs::is_regular_file(path)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Names of the temporary files of the atomic write left in a folder.
inline std::vector<std::string> temporary_files(const fs::path& directory) {
  std::vector<std::string> names;
  if (!fs::is_directory(directory)) {
    return names;
  }
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.ends_with(".tmp")) {
      names.push_back(name);
    }
  }
  return names;
}

// The real file system with one operation made to fail: the first `skip` matching calls go
// through, the next ones fail with `error`. A call matches when its operation is the chosen
// one and its path (for write, sync and close: the path the file was opened under) contains
// `path_part`.
class FaultyFileSystem : public FileSystem {
 public:
  enum class Op {
    None,
    Status,
    Read,
    CreateDirectories,
    Open,
    Write,
    Sync,
    Close,
    Rename,
    SyncDirectory
  };

  FaultyFileSystem() = default;
  FaultyFileSystem(Op op, std::string path_part, int error = EIO, int skip = 0)
      : op_(op), path_part_(std::move(path_part)), error_(error), skip_(skip) {}

  std::error_code status(const fs::path& path, Status& out) override {
    if (fails(Op::Status, path)) {
      return injected();
    }
    return FileSystem::status(path, out);
  }
  std::error_code read_file(const fs::path& path, std::string& out) override {
    if (fails(Op::Read, path)) {
      return injected();
    }
    return FileSystem::read_file(path, out);
  }
  std::error_code create_directories(const fs::path& path) override {
    if (fails(Op::CreateDirectories, path)) {
      return injected();
    }
    return FileSystem::create_directories(path);
  }
  std::error_code open_for_write(const fs::path& path, int& fd) override {
    if (fails(Op::Open, path)) {
      return injected();
    }
    const std::error_code error = FileSystem::open_for_write(path, fd);
    if (!error) {
      open_paths_[fd] = path;
    }
    return error;
  }
  std::error_code write_all(int fd, std::string_view bytes) override {
    if (fails(Op::Write, open_paths_[fd])) {
      return injected();
    }
    return FileSystem::write_all(fd, bytes);
  }
  std::error_code sync_data(int fd) override {
    if (fails(Op::Sync, open_paths_[fd])) {
      return injected();
    }
    return FileSystem::sync_data(fd);
  }
  std::error_code close(int fd) override {
    const fs::path path = open_paths_[fd];
    open_paths_.erase(fd);
    const std::error_code error = FileSystem::close(fd);
    if (fails(Op::Close, path)) {
      return injected();
    }
    return error;
  }
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    if (fails(Op::Rename, to)) {
      return injected();
    }
    return FileSystem::rename(from, to);
  }
  std::error_code sync_directory(const fs::path& path) override {
    if (fails(Op::SyncDirectory, path)) {
      return injected();
    }
    return FileSystem::sync_directory(path);
  }

  int failures() const { return failures_; }

 private:
  bool fails(Op op, const fs::path& path) {
    if (op != op_ || path.string().find(path_part_) == std::string::npos) {
      return false;
    }
    if (skip_ > 0) {
      --skip_;
      return false;
    }
    ++failures_;
    return true;
  }
  std::error_code injected() const { return {error_, std::system_category()}; }

  Op op_ = Op::None;
  std::string path_part_;
  int error_ = EIO;
  int skip_ = 0;
  int failures_ = 0;
  std::map<int, fs::path> open_paths_;
};

}  // namespace quenbar::storage::testing
