#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quenbar::storage {

// The largest stored file that is read; a larger one is refused instead of filling the memory.
inline constexpr std::uintmax_t kStoredFileSizeLimit = 512ULL * 1024 * 1024;

// Why a stored file is refused before its bytes are read (the file_system_category errors).
enum class StoredFileError {
  NotARegularFile = 1,  // a pipe or a device: opening or reading it could wait or never end
  TooLarge,             // more than kStoredFileSizeLimit bytes
};

const std::error_category& stored_file_category();
std::error_code make_error_code(StoredFileError error);

// Which file a path named when it was looked at, and in which state. Two looks that agree on
// all of it most likely saw the same bytes, but it proves nothing: a file system with coarse
// times, an inode number used again, or a write within one tick of the clock all leave it as it
// was. Only comparing the bytes proves them. All zero when unknown, and then it never matches.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  // The status change time, which no tool can set back (the modification time can be).
  std::int64_t changed_ns = 0;

  bool known() const { return inode != 0; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The few file operations the storage engine performs. Tests derive from it to make a chosen
// operation fail; the engine never touches the disk except through it.
class FileSystem {
 public:
  struct Status {
    bool regular_file = false;
    bool directory = false;
    FileIdentity identity;
  };

  virtual ~FileSystem() = default;

  // Metadata of the path, symbolic links followed. A missing entry (or a missing parent
  // directory) answers std::errc::no_such_file_or_directory.
  virtual std::error_code status(const std::filesystem::path& path, Status& out);
  // Metadata of an open file.
  virtual std::error_code file_status(int fd, Status& out);
  // The whole content of a regular file (symbolic links followed). A directory answers
  // std::errc::is_a_directory, any other kind of file StoredFileError::NotARegularFile without
  // waiting for a writer, and a file of more than kStoredFileSizeLimit bytes
  // StoredFileError::TooLarge.
  virtual std::error_code read_file(const std::filesystem::path& path, std::string& out);
  // Creates the directory and its missing parents (0777 before the umask).
  virtual std::error_code create_directories(const std::filesystem::path& path);
  // Whether the regular file at `path` (symbolic links followed) holds exactly `expected`,
  // read in pieces and compared as they come, never held whole. `same` is false too when the
  // file changed while it was read. `status` is the opened file's, taken after the last byte
  // (through file_status). Anything but a regular file answers as read_file does.
  virtual std::error_code compare_file(const std::filesystem::path& path, std::string_view expected,
                                       bool& same, Status& status);
  // Creates or truncates a file for writing (0666 before the umask).
  virtual std::error_code open_for_write(const std::filesystem::path& path, int& fd);
  virtual std::error_code write_all(int fd, std::string_view bytes);
  // Forces the file's data to the device.
  virtual std::error_code sync_data(int fd);
  virtual std::error_code close(int fd);
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  // Gives the existing file a second name (a hard link); fails where links are not supported.
  virtual std::error_code link(const std::filesystem::path& existing,
                               const std::filesystem::path& name);
  virtual std::error_code remove(const std::filesystem::path& path);
  // Forces a directory's entries (a rename inside it) to the device.
  virtual std::error_code sync_directory(const std::filesystem::path& path);
  // The names in a directory, without "." and "..".
  virtual std::error_code list_directory(const std::filesystem::path& path,
                                         std::vector<std::string>& names);
  // Metadata of the entry itself, a final symbolic link not followed (a link is then neither a
  // regular file nor a directory).
  virtual std::error_code symlink_status(const std::filesystem::path& path, Status& out);
  // The longest file name, in bytes, the directory's file system takes.
  virtual std::error_code name_length_limit(const std::filesystem::path& directory,
                                            std::size_t& out);

  // What a directory entry is, a final link not followed; Unknown when it could not be examined.
  enum class EntryKind { RegularFile, Other, Unknown };
  using EntryVisitor = std::function<void(std::string_view name, EntryKind kind)>;
  // Calls `visit` for each entry of the directory (without "." and "..") in the order the
  // system lists them, holding none of them, so a huge folder costs no memory. A failure to
  // open the directory answers its error and visits nothing; a listing that fails part-way ends
  // there and sets `incomplete`.
  virtual std::error_code visit_directory(const std::filesystem::path& path,
                                          const EntryVisitor& visit, bool& incomplete);

  // At most `limit` bytes of a regular file (symbolic links followed), reading no more than
  // limit + 1 whatever its size was a moment before, so a file that grew is refused without
  // being read whole: StoredFileError::TooLarge. Anything but a regular file (a directory too)
  // answers StoredFileError::NotARegularFile, without waiting for a writer.
  virtual std::error_code read_bounded(const std::filesystem::path& path, std::size_t limit,
                                       std::string& out);

  // Where a replacing write must not go: a folder (itself or anything below it) and files; each
  // compared by device and inode only.
  struct ReplaceGuard {
    std::optional<FileIdentity> folder;
    std::vector<FileIdentity> files;
  };
  enum class ReplaceRefusal { None, NotARegularFile, Guarded };
  // Puts `bytes` at the absolute `path` as one act: the folder is opened once and everything
  // after is done relative to it. A folder within the guarded one, or a name holding (or
  // linking to) a guarded file, is refused as Guarded; a name holding something other than a
  // regular file or a link is refused as NotARegularFile without being opened. The bytes go to
  // a new temporary file in the folder (never an existing one, never through a link) that is
  // synced and renamed over the name, keeping a replaced file's permissions; so a link or hard
  // link put at the name is replaced, never written through. A failure removes the temporary
  // file and leaves the name as it was. No missing folder is created. A path without a folder
  // or holding NUL answers std::errc::invalid_argument; one naming a folder (ending in "/",
  // "." or "..") std::errc::is_a_directory.
  virtual std::error_code replace_file(const std::filesystem::path& path, std::string_view bytes,
                                       const ReplaceGuard& guard, ReplaceRefusal& refusal);

  // Opens (creating it, 0666 before the umask) the lock file and waits for its exclusive
  // advisory lock, which every open descriptor of the file, in this process or another, must
  // wait for; closing `fd` gives the lock back.
  virtual std::error_code lock_file(const std::filesystem::path& path, int& fd);
};

// The process-wide real file system.
FileSystem& real_file_system();

// True for the errors that mean "nothing is there".
bool is_not_found(std::error_code error);

}  // namespace quenbar::storage

template <>
struct std::is_error_code_enum<quenbar::storage::StoredFileError> : std::true_type {};
