#pragma once

// What a save holds while it runs, so that a failure at any step still joins every thread the
// save started and removes every temporary file it wrote.

#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "core/concurrency/optional_thread.hpp"
#include "core/storage/store/atomic_write.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

// A step run beside the caller on a thread of its own, or at once on the caller's thread when
// none can be started. wait() joins it and rethrows its failure. One never waited for is joined
// all the same when it goes out of scope, its failure then dropped: the caller is already on
// its way out with an error of its own.
class BesideTask {
 public:
  template <class Body>
  explicit BesideTask(Body body) {
    auto run = [this, body = std::move(body)]() mutable {
      try {
        body();
      } catch (...) {
        error_ = std::current_exception();
      }
    };
    thread_ = concurrency::start_thread_if_possible(run);
    if (!thread_.joinable()) {
      run();
    }
  }
  BesideTask(const BesideTask&) = delete;
  BesideTask& operator=(const BesideTask&) = delete;
  ~BesideTask() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  void wait() {
    if (thread_.joinable()) {
      thread_.join();
    }
    if (error_) {
      std::rethrow_exception(std::exchange(error_, nullptr));
    }
  }

 private:
  // Written only by the step, read only once it is joined.
  std::exception_ptr error_;
  std::thread thread_;
};

// A prepared temporary file (write_prepared) that is removed unless it is put in place.
class HeldTemporary {
 public:
  explicit HeldTemporary(FileSystem& fs, std::optional<PreparedFile> file = std::nullopt)
      : fs_(&fs), file_(std::move(file)) {}
  HeldTemporary(HeldTemporary&& other) noexcept
      : fs_(other.fs_), file_(std::exchange(other.file_, std::nullopt)) {}
  HeldTemporary& operator=(HeldTemporary&&) = delete;
  ~HeldTemporary() {
    if (file_) {
      drop_prepared(*file_, *fs_);
    }
  }

  explicit operator bool() const { return file_.has_value(); }

  // Takes a file just prepared; none may be held yet.
  void hold(PreparedFile file) { file_ = std::move(file); }

  // Renames the file over its target. It is no longer held from here on: a failed rename
  // removes it, and after the rename its temporary name is gone.
  void put_in_place() {
    const PreparedFile file = std::move(*file_);
    file_.reset();
    storage::put_in_place(file, *fs_);
  }

 private:
  FileSystem* fs_;
  std::optional<PreparedFile> file_;
};

}  // namespace quenbar::storage
