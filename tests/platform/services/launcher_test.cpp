/*
 * Exercises Launcher with a shell script as the opener program. Each test writes the script with
 * opener(), hands its path to launcher(), and checks the returned status, the recorded arguments
 * or the time taken. Script and record share the fixture's temporary folder.
 */
#include "platform/services/launcher.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.hpp"

namespace quenbar::platform::services {
namespace {

namespace fs = std::filesystem;
using Status = LaunchResult::Status;

// A stand-in opener: a shell script that records its arguments, one per line.
class LauncherTest : public ::testing::Test {
 protected:
  // The body runs after the arguments are recorded, so it decides how the script ends: "exit 3"
  // becomes the exit status. Each run overwrites the earlier record.
  std::string opener(const std::string& body) {
    fs::path path = dir_ / "opener";
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << (dir_ / "args").string() << "'\n"
                        << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }
  std::string recorded_args() const {
    std::ifstream in(dir_ / "args");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Switches off the default handler and the file manager, so that requests go to the given
  // program instead of the desktop's own.
  Launcher launcher(const std::string& program,
                    std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) const {
    LauncherOptions options;
    options.opener = program;
    options.use_default_handler = false;
    options.use_file_manager = false;
    options.opener_wait = wait;
    return Launcher(options);
  }

  ::quenbar::testing::TempFolder temp_{"quenbar-launcher"};
  // Initialized from temp_, so it has to be declared after it.
  const fs::path dir_ = temp_.path();
};

TEST_F(LauncherTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // A shell would split this at the space and act on the semicolon, the ampersand and $(...); one
  // unchanged recorded line shows that none interpreted it.
  const std::string url = "https://example.test/search?q=a b;$(touch x)&t='1'";
  LaunchResult result = launcher(opener("exit 0")).open_uri(url);
  EXPECT_EQ(result.status, Status::Launched);
  EXPECT_EQ(recorded_args(), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(LauncherTest, TellsAFailedExitFromAFailedStart) {
  EXPECT_EQ(launcher(opener("exit 3")).open_uri("https://a.test/").status, Status::ExitFailed);
  // The script kills itself, so it ends by a signal without an exit code, and that still counts as
  // a failed exit.
  EXPECT_EQ(launcher(opener("kill -9 $$")).open_uri("https://a.test/").status, Status::ExitFailed);

  LaunchResult missing = launcher((dir_ / "no-such-opener").string()).open_uri("https://a.test/");
  EXPECT_EQ(missing.status, Status::StartFailed);
  EXPECT_EQ(missing.error, "No such file or directory");
}

TEST_F(LauncherTest, AnOpenerThatStaysInTheForegroundDoesNotHoldTheCaller) {
  auto start = std::chrono::steady_clock::now();
  // The opener runs for 5 seconds but the wait is 100 ms. The 4 second limit below leaves room for
  // a slow machine, yet fails if the call lasts until the opener ends.
  LaunchResult result =
      launcher(opener("exec sleep 5 >/dev/null 2>&1"), std::chrono::milliseconds(100))
          .open_uri("https://a.test/");
  EXPECT_EQ(result.status, Status::Launched);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(LauncherTest, RevealWithoutAFileManagerOpensTheFoldersOfTheGivenPath) {
  // The link sits in another folder than its target: the link's folder is opened.
  fs::create_directories(dir_ / "songs and mixes");
  fs::create_directories(dir_ / "elsewhere");
  std::ofstream(dir_ / "elsewhere" / "take.wav") << "x";
  fs::create_symlink(dir_ / "elsewhere" / "take.wav", dir_ / "songs and mixes" / "link.wav");

  LaunchResult result =
      launcher(opener("exit 0")).reveal_file((dir_ / "songs and mixes" / "link.wav").string());
  EXPECT_EQ(result.status, Status::Launched);
  // The opener gets the folder as a file URI, without the file name and with spaces written as
  // %20; following the link would have given "elsewhere".
  std::string expected = "file://" + (dir_ / "songs%20and%20mixes").string() + "\n";
  EXPECT_EQ(recorded_args(), expected);
}

}  // namespace
}  // namespace quenbar::platform::services
