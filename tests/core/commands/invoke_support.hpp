// Runs commands as the application does, with XDG_DATA_HOME in a temporary folder, so that what
// a command stores survives from run to run. In the release build each command runs in a fresh
// quenbar-invoke process; in the sanitizer builds (QUENBAR_COMMANDS_IN_PROCESS), where a process
// start is slow, each runs in this process through the real dispatcher with a fresh handle. What
// needs a process of its own (an environment of its own) runs in one in both.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/clock.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/event_sink.hpp"
#include "platform/services/launcher.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands::invoke_support {

namespace fs = std::filesystem;

#ifdef QUENBAR_COMMANDS_IN_PROCESS
inline constexpr bool kInProcess = true;
#else
inline constexpr bool kInProcess = false;
#endif

// The test clock's first reading: 14 November 2023, well after any stamp a check refuses.
inline constexpr std::uint64_t kTestClockStartMs = 1'700'000'000'000;
// How far the test clock moves after each command, so each one stamps a later time.
inline constexpr std::uint64_t kTestClockStepMs = 1000;

struct Answer {
  bool ok = false;
  std::string text;  // the JSON answer, or the error text

  friend bool operator==(const Answer&, const Answer&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << (answer.ok ? "ok " : "error ") << answer.text;
}

inline Answer ok(std::string text) {
  return {true, std::move(text)};
}
inline Answer error(std::string text) {
  return {false, std::move(text)};
}

inline fs::path invoke_tool() {
  if (const char* path = std::getenv("QUENBAR_INVOKE"); path != nullptr && path[0] != '\0') {
    return path;
  }
  return fs::read_symlink("/proc/self/exe").parent_path() / "quenbar-invoke";
}

inline std::string without_trailing_newlines(std::string text) {
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// A file's text without its trailing newlines; empty when it cannot be read.
inline std::string slurp(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  std::string text(error ? 0 : static_cast<std::size_t>(size), '\0');
  std::ifstream(path, std::ios::binary)
      .read(text.data(), static_cast<std::streamsize>(text.size()));
  return without_trailing_newlines(std::move(text));
}

// The events of one command as quenbar-invoke prints them, one line each.
class PrintedEvents final : public dispatch::EventSink {
 public:
  void emit(std::string_view event, std::string_view payload_json) override {
    const std::lock_guard lock(mutex_);
    lines_.append("event ").append(event).append(" ").append(payload_json).append("\n");
  }
  std::string lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::string lines_;
};

// A fixture with its own temporary folder `root_` holding the data home `data_home_`.
class InvokeTest : public ::testing::Test {
 protected:
  // `prefix` names the temporary folder, so a leftover one tells which suite made it.
  explicit InvokeTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    folder_.emplace(prefix_);
    root_ = folder_->path();
    data_home_ = root_ / "data";
    fs::create_directories(data_home_);
  }
  void TearDown() override { folder_.reset(); }

  // Runs one command with XDG_DATA_HOME in the test's folder at the test clock's time, then
  // moves the clock on.
  Answer invoke(const std::string& name, const std::string& args = "{}") const {
    if (kInProcess && extra_env_.empty()) {
      return step_clock_after(run_in_process(name, args));
    }
    return invoke_with(data_home_.string(), name, args);
  }
  // The same in a fresh process with `data_home` as XDG_DATA_HOME; none leaves it unset (and
  // HOME too).
  Answer invoke_with(const std::optional<std::string>& data_home, const std::string& name,
                     const std::string& args) const {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    const std::string clock = "QUENBAR_INVOKE_NOW_MS=" + std::to_string(now_ms_);
    const pid_t child = ::fork();
    if (child == 0) {
      const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      const std::string tool = invoke_tool().string();
      const std::string xdg = "XDG_DATA_HOME=" + data_home.value_or("");
      std::vector<char*> env;
      if (data_home) {
        env.push_back(const_cast<char*>(xdg.c_str()));
      }
      env.push_back(const_cast<char*>(clock.c_str()));
      for (const std::string& variable : extra_env_) {
        env.push_back(const_cast<char*>(variable.c_str()));
      }
      env.push_back(nullptr);
      char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(name.c_str()),
                      const_cast<char*>(args.c_str()), nullptr};
      ::execve(tool.c_str(), argv, env.data());
      _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return step_clock_after({success, slurp(success ? out : err)});
  }

  std::optional<quenbar::testing::TempFolder> folder_;
  fs::path root_;
  fs::path data_home_;
  // More "NAME=value" entries for the command's environment; with any, commands run in a
  // process of their own.
  std::vector<std::string> extra_env_;
  // The time the next command reads.
  mutable std::uint64_t now_ms_ = kTestClockStartMs;

  // As quenbar-invoke answers: the events then the answer on success, the error text alone on
  // failure.
  Answer run_in_process(const std::string& name, const std::string& args) const {
    PrintedEvents events;
    platform::services::Launcher launcher;
    const dispatch::FixedClock clock(now_ms_);
    dispatch::HandleServices services;
    services.clock = &clock;
    services.data_root = data_home_;
    dispatch::AppHandle app(&events, nullptr, &launcher, services);
    std::promise<Answer> answered;
    dispatch::Dispatcher dispatcher(app, build_command_table());
    dispatcher.submit(name, args, [&answered](dispatch::Answer reply) {
      answered.set_value({reply.ok, std::move(reply.text)});
    });
    Answer answer = answered.get_future().get();
    if (answer.ok) {
      answer.text = events.lines() + answer.text;
    }
    answer.text = without_trailing_newlines(std::move(answer.text));
    return answer;
  }

 private:
  Answer step_clock_after(Answer answer) const {
    now_ms_ += kTestClockStepMs;
    return answer;
  }

  std::string prefix_;
};

}  // namespace quenbar::commands::invoke_support
