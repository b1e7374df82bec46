// The recent-file and session commands through the real command line tool, one process per
// command, so that what is stored survives from run to run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/value.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;

struct Answer {
  bool ok = false;
  std::string text;  // the JSON answer, or the error text

  friend bool operator==(const Answer&, const Answer&) = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << (answer.ok ? "ok " : "error ") << answer.text;
}

Answer ok(std::string text) {
  return {true, std::move(text)};
}
Answer error(std::string text) {
  return {false, std::move(text)};
}

fs::path invoke_tool() {
  if (const char* path = std::getenv("QUENBAR_INVOKE"); path != nullptr && path[0] != '\0') {
    return path;
  }
  return fs::read_symlink("/proc/self/exe").parent_path() / "quenbar-invoke";
}

std::string slurp(const fs::path& path) {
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

class RecentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quenbar-recent-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "data");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs one command in a fresh process with XDG_DATA_HOME in the test's folder.
  Answer invoke(const std::string& name, const std::string& args = "{}") const {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      const std::string tool = invoke_tool().string();
      const std::string xdg = "XDG_DATA_HOME=" + (root_ / "data").string();
      char* env[] = {const_cast<char*>(xdg.c_str()), nullptr};
      char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(name.c_str()),
                      const_cast<char*>(args.c_str()), nullptr};
      ::execve(tool.c_str(), argv, env);
      _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {success, slurp(success ? out : err)};
  }

  std::vector<std::string> recent_paths() const {
    const Answer answer = invoke("load_recent_files");
    const json::Value list = json::parse(answer.text);
    std::vector<std::string> paths;
    for (const json::Value& file : list.as_array()) {
      paths.push_back(file.find("path")->as_string());
    }
    return paths;
  }

  static std::string path_args(const std::string& path) { return R"({"path":")" + path + R"("})"; }

  fs::path main_file() const {
    return root_ / "data" / "com.quenbar.desktop" / "quenbar.storage.json";
  }

  fs::path root_;
};

TEST_F(RecentCommandsTest, RecentListPersistsNewestFirstWithoutDuplicates) {
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));
  ASSERT_TRUE(invoke("add_recent_file", path_args("/music/a.wav")).ok);
  ASSERT_TRUE(invoke("add_recent_file", path_args("  /music/b.wav\\t")).ok);
  const Answer again = invoke("add_recent_file", path_args("/music/a.wav"));
  ASSERT_TRUE(again.ok) << again;
  const json::Value list = json::parse(again.text);
  ASSERT_EQ(list.as_array().size(), 2u);
  EXPECT_EQ(list.as_array()[0].find("path")->as_string(), "/music/a.wav");
  EXPECT_GE(list.as_array()[0].find("addedAtMs")->as_uint64(),
            list.as_array()[1].find("addedAtMs")->as_uint64());
  EXPECT_GT(list.as_array()[0].find("addedAtMs")->as_uint64(), 1600000000000u);
  EXPECT_EQ(recent_paths(), (std::vector<std::string>{"/music/a.wav", "/music/b.wav"}));

  EXPECT_EQ(invoke("clear_recent_files"), ok("[]"));
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));
}

TEST_F(RecentCommandsTest, TwentyFirstPathDropsTheOldest) {
  for (int i = 0; i < 21; ++i) {
    ASSERT_TRUE(invoke("add_recent_file", path_args("/t/" + std::to_string(i))).ok);
  }
  const auto paths = recent_paths();
  ASSERT_EQ(paths.size(), 20u);
  EXPECT_EQ(paths.front(), "/t/20");
  EXPECT_EQ(paths.back(), "/t/1");
}

TEST_F(RecentCommandsTest, SessionFollowsOpenedFilesAcrossRuns) {
  const fs::path track = root_ / "track.wav";
  std::ofstream(track) << "RIFF";
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":null})"));
  std::string padded = " ";
  padded += track.string();
  EXPECT_EQ(invoke("open_recent_file", path_args(padded)),
            ok(R"({"activePath":")" + track.string() + R"("})"));
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":")" + track.string() + R"("})"));
  // Opening does not list the file.
  EXPECT_EQ(invoke("load_recent_files"), ok("[]"));

  const std::string stored = slurp(main_file());
  for (const fs::path& unusable : {root_ / "missing.wav", root_}) {
    EXPECT_EQ(invoke("open_recent_file", path_args(unusable.string())),
              error("Recent file is unavailable or was moved: " + unusable.string()));
  }
  EXPECT_EQ(slurp(main_file()), stored);

  EXPECT_EQ(invoke("clear_current_session"), ok(R"({"activePath":null})"));
  EXPECT_EQ(invoke("load_current_session"), ok(R"({"activePath":null})"));
}

TEST_F(RecentCommandsTest, BadPathsAreRefusedWithoutStoring) {
  EXPECT_EQ(invoke("add_recent_file", path_args(" ")), error("Path is empty."));
  EXPECT_EQ(invoke("open_recent_file", path_args("")), error("Path is empty."));
  EXPECT_EQ(invoke("add_recent_file", R"({"path":5})"),
            error("invalid args `path` for command `add_recent_file`: invalid type: integer "
                  "`5`, expected a string"));
  EXPECT_EQ(invoke("open_recent_file", "{}"),
            error("command open_recent_file missing required key path"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "com.quenbar.desktop"));
}

}  // namespace
}  // namespace quenbar::commands
