// The link and export-name commands through the real command line tool. A stand-in opener on
// PATH records what the desktop would have been asked to open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/commands/invoke_support.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

// With extra_env_ filled, invoke never takes the in-process route, so each command here starts the
// command line tool as a process of its own even in the sanitizer builds. The commands need that,
// because the opener is found through that process's PATH.
class LinkAndToolCommandsTest : public InvokeTest {
 protected:
  LinkAndToolCommandsTest() : InvokeTest("quenbar-links") {}

  // The base SetUp goes first because it makes the temporary folder and sets root_, from which
  // every path below is built.
  void SetUp() override {
    InvokeTest::SetUp();
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "no-apps");
    // The script appends each of its arguments as one line to the opened file, so addresses gather
    // over several commands in the order they were opened. It then exits with the number it reads
    // from the status file.
    const fs::path opener = root_ / "bin" / "xdg-open";
    // Shell built-ins only: PATH holds nothing but this folder.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened_file().string()
                          << "'\nread status < '" << (root_ / "status").string()
                          << "'\nexit $status\n";
    ::chmod(opener.c_str(), 0755);
    // The status file has to exist before the first command, since the script reads it on each
    // run. That is also why a test can change the result between two commands without rewriting
    // the script.
    set_exit_status(0);
    // No desktop handler can be found, so the launcher falls back to the opener on PATH.
    extra_env_ = {"PATH=" + (root_ / "bin").string(),
                  "XDG_DATA_DIRS=" + (root_ / "no-apps").string(),
                  "XDG_CONFIG_HOME=" + (root_ / "no-apps").string()};
  }

  // Opening the stream truncates the file, so the latest status replaces the one before.
  void set_exit_status(int status) const { std::ofstream(root_ / "status") << status << "\n"; }
  fs::path opened_file() const { return root_ / "opened"; }
  // slurp drops the trailing newline, so n opened addresses come back with n - 1 newlines, and an
  // absent file reads as empty text.
  std::string opened() const { return slurp(opened_file()); }
};

TEST_F(LinkAndToolCommandsTest, ReferenceSearchOpensTheBuiltAddressOnly) {
  // The outer spaces are trimmed and the rest is percent-encoded: the inner spaces become %20, &
  // becomes %26 and / becomes %2F, so the slash cannot start a new path segment.
  EXPECT_EQ(invoke("open_creative_reference_search",
                   R"({"platform":"spotify","searchQuery":"  Drum & Bass / Live "})"),
            ok("null"));
  // Cyrillic is encoded byte by byte from its UTF-8 form, so the first letter gives %D0%97.
  EXPECT_EQ(invoke("open_creative_reference_search",
                   R"({"platform":"yandex-music","searchQuery":"Земфира Хочешь"})"),
            ok("null"));
  EXPECT_EQ(opened(),
            "https://open.spotify.com/search/Drum%20%26%20Bass%20%2F%20Live\n"
            "https://music.yandex.ru/search?text=%D0%97%D0%B5%D0%BC%D1%84%D0%B8%D1%80%D0%B0%20%D0%"
            "A5%D0%BE%D1%87%D0%B5%D1%88%D1%8C");

  // A query of one space passes as an argument but is empty once trimmed, so it is refused.
  EXPECT_EQ(
      invoke("open_creative_reference_search", R"({"platform":"apple-music","searchQuery":" "})"),
      error("Reference search query is empty."));
  // Platform names are matched with their case: spotify was accepted above, Spotify is an unknown
  // variant.
  const Answer platform =
      invoke("open_creative_reference_search", R"({"platform":"Spotify","searchQuery":"abc"})");
  EXPECT_FALSE(platform.ok);
  EXPECT_NE(platform.text.find("unknown variant `Spotify`"), std::string::npos) << platform;
  // A lone surrogate never becomes text, so it never reaches the encoder.
  EXPECT_FALSE(
      invoke("open_creative_reference_search", R"({"platform":"spotify","searchQuery":"a\ud800b"})")
          .ok);
  // The two accepted searches leave one newline between them. A refused search that still reached
  // the opener would add a second.
  const std::string after_refusals = opened();
  EXPECT_EQ(std::count(after_refusals.begin(), after_refusals.end(), '\n'), 1) << after_refusals;

  // From here the opener fails, and its nonzero exit must come back as the command's error.
  set_exit_status(3);
  EXPECT_EQ(invoke("open_creative_reference_search",
                   R"({"platform":"youtube-music","searchQuery":"abc"})"),
            error("browser could not open the requested page."));
}

TEST_F(LinkAndToolCommandsTest, OfficialLinksOpenOnlyAllowlistedPages) {
  EXPECT_EQ(invoke("open_daw_manual",
                   R"({"sourceUrl":" https://www.image-line.com/fl-studio-learning/ "})"),
            ok("null"));
  EXPECT_EQ(
      invoke("open_plugin_product_page",
             R"({"productUrl":"https://valhalladsp.com/shop/reverb/valhalla-supermassive/"})"),
      ok("null"));
  // This host was accepted as a product page just above, so the refusal shows that manuals are
  // checked against a list of their own.
  EXPECT_EQ(invoke("open_daw_manual", R"({"sourceUrl":"https://valhalladsp.com/shop/"})"),
            error("DAW manual URL is not allowlisted."));
  EXPECT_EQ(
      invoke("open_plugin_product_page", R"({"productUrl":"https://www.fabfilter.com/a\u200Eb"})"),
      error("Plugin product URL is not allowlisted."));
  // NUL is refused while the arguments are read, before the allowlist is consulted, hence the
  // different error text.
  EXPECT_EQ(
      invoke("open_plugin_product_page", R"({"productUrl":"https://www.fabfilter.com/a\u0000b"})"),
      error("invalid args `productUrl` for command `open_plugin_product_page`: a text cannot "
            "contain the NUL character"));
  EXPECT_EQ(opened(),
            "https://www.image-line.com/fl-studio-learning/\n"
            "https://valhalladsp.com/shop/reverb/valhalla-supermassive/");
  set_exit_status(1);
  EXPECT_EQ(invoke("open_plugin_product_page", R"({"productUrl":"https://www.fabfilter.com/x"})"),
            error("plugin product page could not open the requested page."));
  // The argument is sent under the wrong key, and the error has to name the one that is missing.
  const Answer missing = invoke("open_daw_manual", R"({"url":"https://www.ableton.com/x"})");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.text.find("sourceUrl"), std::string::npos) << missing;
}

TEST_F(LinkAndToolCommandsTest, ExportNameCheckAndRename) {
  const fs::path source = root_ / "take 3.wav";
  std::ofstream(source) << "RIFF";
  const std::string args =
      R"({"sourcePath":")" + source.string() + R"(","fileName":"Nova - Night Drive.WAV"})";
  const std::string destination = (root_ / "Nova - Night Drive.WAV").string();
  // The check only reports: the source is still in place for the rename that follows with the same
  // arguments.
  EXPECT_EQ(invoke("check_export_name_destination", args),
            ok(R"({"sourcePath":")" + source.string() + R"(","destinationPath":")" + destination +
               R"(","conflict":false,"samePath":false})"));
  // The answer is a JSON string, so the expected path carries its own quotes.
  EXPECT_EQ(invoke("rename_export_file", args), ok("\"" + destination + "\""));
  EXPECT_TRUE(fs::exists(destination));
  // The first rename took the source away, so repeating it fails.
  EXPECT_EQ(invoke("rename_export_file", args), error("Source file is unavailable or was moved."));
}

}  // namespace
}  // namespace quenbar::commands
