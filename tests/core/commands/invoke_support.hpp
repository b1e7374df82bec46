// Runs quenbar-invoke in a fresh process per command, with XDG_DATA_HOME in a temporary
// folder, so that what a command stores survives from run to run as it does for the app.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quenbar::commands::invoke_support {

namespace fs = std::filesystem;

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

// A file's text without its trailing newlines; empty when it cannot be read.
inline std::string slurp(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  std::string text(error ? 0 : static_cast<std::size_t>(size), '\0');
  std::ifstream(path, std::ios::binary)
      .read(text.data(), static_cast<std::streamsize>(text.size()));
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// A fixture with its own temporary folder `root_` holding the data home `data_home_`.
class InvokeTest : public ::testing::Test {
 protected:
  // `prefix` names the temporary folder, so a leftover one tells which suite made it.
  explicit InvokeTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_home_ = root_ / "data";
    fs::create_directories(data_home_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs one command in a fresh process with XDG_DATA_HOME in the test's folder.
  Answer invoke(const std::string& name, const std::string& args = "{}") const {
    return invoke_with(data_home_.string(), name, args);
  }
  // The same with `data_home` as XDG_DATA_HOME; none leaves it unset (and HOME too).
  Answer invoke_with(const std::optional<std::string>& data_home, const std::string& name,
                     const std::string& args) const {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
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
    return {success, slurp(success ? out : err)};
  }

  fs::path root_;
  fs::path data_home_;
  // More "NAME=value" entries for the command's environment.
  std::vector<std::string> extra_env_;

 private:
  std::string prefix_;
};

}  // namespace quenbar::commands::invoke_support
