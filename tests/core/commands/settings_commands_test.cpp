// The settings commands through the real command line tool, one process per command, so that
// what is stored survives from run to run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

class SettingsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quenbar-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_home_ = root_ / "data";
    fs::create_directories(data_home_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs one command in a fresh process; `data_home` is XDG_DATA_HOME, none leaves it unset
  // (and HOME too).
  Answer invoke(const std::string& name, const std::string& args = "{}") const {
    return invoke_with(data_home_.string(), name, args);
  }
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

  fs::path store() const { return data_home_ / "com.quenbar.desktop"; }

  fs::path root_;
  fs::path data_home_;
};

constexpr const char* kDefaults =
    R"({"language":"ru","activeSection":"analyzer","interfaceDensity":"comfortable",)"
    R"("reduceMotion":false,"showTechnicalDetailsByDefault":false,"onboardingVersion":0,)"
    R"("referencePlayer":{"trackAVolume":1.0,"referenceBVolume":1.0,"loudnessMatchEnabled":false}})";

TEST_F(SettingsCommandsTest, NothingStoredAnswersTheDefaultsAndWritesNothing) {
  EXPECT_EQ(invoke("load_settings"), ok(kDefaults));
  EXPECT_FALSE(fs::exists(store()));
}

TEST_F(SettingsCommandsTest, SavedSettingsPersistAcrossRuns) {
  const std::string saved =
      R"({"language":"en","activeSection":"diagnostics","interfaceDensity":"compact",)"
      R"("reduceMotion":true,"showTechnicalDetailsByDefault":true,"onboardingVersion":2,)"
      R"("referencePlayer":{"trackAVolume":0.35,"referenceBVolume":1.5,"loudnessMatchEnabled":true}})";
  EXPECT_EQ(invoke("save_settings", R"({"settings":)" + saved + "}"), ok(saved));
  EXPECT_EQ(invoke("load_settings"), ok(saved));
  EXPECT_TRUE(fs::is_regular_file(store() / "quenbar.storage.json"));

  // Members left out take their defaults; unknown ones are dropped.
  EXPECT_EQ(
      invoke("save_settings", R"({"settings":{"referencePlayer":{"trackAVolume":0.5},"x":1}})"),
      ok(R"({"language":"ru","activeSection":"analyzer","interfaceDensity":"comfortable",)"
         R"("reduceMotion":false,"showTechnicalDetailsByDefault":false,"onboardingVersion":0,)"
         R"("referencePlayer":{"trackAVolume":0.5,"referenceBVolume":1.0,)"
         R"("loudnessMatchEnabled":false}})"));
  // The previous generation is the backup.
  EXPECT_NE(slurp(store() / "quenbar.storage.backup.json").find("diagnostics"), std::string::npos);
}

TEST_F(SettingsCommandsTest, ArgumentsAreCheckedBeforeAnythingIsStored) {
  EXPECT_EQ(invoke("save_settings", "{}"),
            error("command save_settings missing required key settings"));
  EXPECT_EQ(invoke("save_settings", R"({"settings":{"interfaceDensity":"Compact"}})"),
            error("invalid args `settings` for command `save_settings`: unknown variant "
                  "`Compact`, expected `comfortable` or `compact`"));
  EXPECT_FALSE(fs::exists(store()));
}

TEST_F(SettingsCommandsTest, LegacyDataIsCopiedOnceAndRead) {
  const std::string legacy =
      R"({"schemaVersion": 10, "settings": {"language": "en", "onboardingVersion": 4},)"
      R"( "recentFiles": [], "currentSession": {}})";
  fs::create_directories(data_home_ / "com.corvelanthis.desktop");
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << legacy;

  const Answer loaded = invoke("load_settings");
  ASSERT_TRUE(loaded.ok) << loaded;
  EXPECT_NE(loaded.text.find(R"("language":"en")"), std::string::npos);
  EXPECT_NE(loaded.text.find(R"("onboardingVersion":4)"), std::string::npos);
  EXPECT_EQ(slurp(store() / "quenbar.storage.json"), legacy);

  // Once the current store exists the legacy files are no longer looked at.
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << "{}";
  EXPECT_EQ(invoke("load_settings"), loaded);
}

TEST_F(SettingsCommandsTest, StorageFailuresAnswerTheirTexts) {
  EXPECT_EQ(invoke_with(std::nullopt, "load_settings", "{}"),
            error("Could not resolve app data directory: neither XDG_DATA_HOME nor HOME names "
                  "an absolute directory"));

  // A file where the data directory should be: the legacy copy cannot create it.
  fs::create_directories(data_home_ / "com.corvelanthis.desktop");
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << "{}";
  std::ofstream(store()) << "not a directory";
  EXPECT_EQ(
      invoke("load_settings"),
      error("Could not migrate legacy app data: Storage I/O error: Not a directory (os error 20)"));

  fs::remove(store());
  fs::remove_all(data_home_ / "com.corvelanthis.desktop");
  fs::create_directories(store());
  std::ofstream(store() / "quenbar.storage.json")
      << R"({"schemaVersion": 11, "settings": {}, "recentFiles": [], "currentSession": {}})";
  for (const char* command : {"load_settings", "save_settings"}) {
    EXPECT_EQ(invoke(command, R"({"settings":{}})"),
              error("Storage schema version 11 is newer than supported version 10."))
        << command;
  }
}

}  // namespace
}  // namespace quenbar::commands
