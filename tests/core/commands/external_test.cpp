/*
 * Checks how files are revealed and web pages opened, without starting a real file manager or
 * browser. A small shell script takes the place of the opener: it writes its argument to a file
 * and exits with a chosen status, so a test can see what was passed on and how a failure is
 * reported. The last test sends the reveal command through the dispatcher to check its
 * registration and argument handling.
 */
#include "core/commands/external.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "platform/services/launcher.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using platform::services::Launcher;
using platform::services::LauncherOptions;

class ExternalCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(dir_ / "mix.wav") << "RIFF"; }

  // An opener that records its one argument and exits with the given status.
  Launcher launcher(int exit_status) {
    // Each call rewrites the same script, so the latest exit status also applies to launchers made
    // earlier in the test.
    fs::path path = dir_ / "opener";
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "args").string()
                        << "'\nexit " << exit_status << "\n";
    ::chmod(path.c_str(), 0755);
    return with_opener(path.string());
  }
  // The default handler and the file manager are switched off, so that the outcome depends on the
  // given program alone.
  static Launcher with_opener(const std::string& program) {
    LauncherOptions options;
    options.opener = program;
    options.use_default_handler = false;
    options.use_file_manager = false;
    return Launcher(options);
  }
  // If no opener has run, the file is absent and the result is an empty string.
  std::string opened() const {
    std::ifstream in(dir_ / "args");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A call that does not throw yields a marker text, which then differs from the expected error
  // and fails the comparison.
  template <class F>
  static std::string error_of(F&& call) {
    try {
      call();
    } catch (const dispatch::CommandError& error) {
      return error.what();
    }
    return "<no error>";
  }

  // The folder must be declared before the path, because the path is initialised from it.
  quenbar::testing::TempFolder folder_{"quenbar-external"};
  fs::path dir_ = folder_.path();
};

TEST_F(ExternalCommandsTest, RevealRefusesWhatIsNotAnExistingRegularFile) {
  Launcher ok = launcher(0);
  const std::string folder = dir_.string();
  const std::string missing = (dir_ / "gone.wav").string();
  // The folder exists but is not a regular file, so existence alone is not enough. The texts carry
  // the trimmed path, which leaves nothing after the colon for blank input.
  struct Case {
    std::string path;
    std::string text;
  } cases[] = {
      {"   ", "File is unavailable or was moved: "},
      {"", "File is unavailable or was moved: "},
      {folder, "File is unavailable or was moved: " + folder},
      {"  " + missing + "\t", "File is unavailable or was moved: " + missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        error_of([&] { projects::reveal_in_finder(c.path, ok, storage::real_file_system()); }),
        c.text)
        << c.path;
  }
  EXPECT_FALSE(fs::exists(dir_ / "args")) << "no program may start for a refused path";
}

TEST_F(ExternalCommandsTest, RevealTrimsThePathAndReportsTheOpenersFailures) {
  std::string path = (dir_ / "mix.wav").string();
  EXPECT_NO_THROW(
      projects::reveal_in_finder("  " + path + " \n", launcher(0), storage::real_file_system()));
  // The opener receives the address of the containing folder, not of the file itself.
  EXPECT_EQ(opened(), "file://" + dir_.string());

  // There are two kinds of failure: the program ran and returned a status other than 0, or it
  // could not be started, in which case the system's reason is added to the text.
  EXPECT_EQ(
      error_of([&] { projects::reveal_in_finder(path, launcher(1), storage::real_file_system()); }),
      "The file manager could not reveal the selected file.");
  EXPECT_EQ(error_of([&] {
              projects::reveal_in_finder(path, with_opener((dir_ / "none").string()),
                                         storage::real_file_system());
            }),
            "Could not open the file manager: No such file or directory");
}

TEST_F(ExternalCommandsTest, OpenUrlPutsTheLabelIntoBothFailureTexts) {
  EXPECT_NO_THROW(external::open_url("https://example.test/a?b=c", "browser", launcher(0)));
  // The address must arrive unchanged, query included.
  EXPECT_EQ(opened(), "https://example.test/a?b=c");

  EXPECT_EQ(error_of([&] { external::open_url("https://a.test/x", "DAW manual", launcher(4)); }),
            "DAW manual could not open the requested page.");
  EXPECT_EQ(error_of([&] {
              external::open_url("https://a.test/x", "browser",
                                 with_opener((dir_ / "none").string()));
            }),
            "Could not open browser: No such file or directory");
}

TEST(RevealInFinderCommand, IsInTheTableAndReadsThePathArgument) {
  // This launcher has its default options, so the test uses only arguments that are refused before
  // anything is opened.
  Launcher launcher;
  dispatch::AppHandle app(nullptr, nullptr, &launcher);
  dispatch::Dispatcher dispatcher(app, build_command_table());
  auto blank = dispatcher.run_now("reveal_in_finder", R"({"path":"  "})");
  EXPECT_FALSE(blank.ok);
  EXPECT_EQ(blank.text, "File is unavailable or was moved: ");
  auto missing = dispatcher.run_now("reveal_in_finder", "{}");
  EXPECT_FALSE(missing.ok);
  // Only the key and the command name are required in the text, not its exact wording.
  EXPECT_NE(missing.text.find("path"), std::string::npos);
  EXPECT_NE(missing.text.find("reveal_in_finder"), std::string::npos);
}

}  // namespace
}  // namespace quenbar::commands
