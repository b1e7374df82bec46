// The official-link check: its order of rules, its two host lists, and what reaches the
// launcher.
#include "core/commands/production/official_links.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/commands/production/official_hosts.hpp"
#include "core/dispatch/command_error.hpp"

namespace quenbar::commands::production {
namespace {

// Records what it is asked to open and answers with a chosen result.
class RecordingLauncher final : public dispatch::Launcher {
 public:
  // The default result stands for a successful launch, so the open commands return without
  // throwing.
  explicit RecordingLauncher(dispatch::LaunchResult result = {}) : result_(std::move(result)) {}
  // The address is recorded before the result is given, so a launch that fails is recorded too.
  // The method is const in the interface, which is why the list is mutable.
  dispatch::LaunchResult open_uri(const std::string& uri) const override {
    opened.push_back(uri);
    return result_;
  }
  dispatch::LaunchResult reveal_file(const std::string&) const override { return result_; }
  mutable std::vector<std::string> opened;

 private:
  dispatch::LaunchResult result_;
};

// Turns a thrown CommandError into its text so that it can be compared. A call that throws nothing
// gives a marker text, and any other exception passes through and fails the test.
template <class F>
std::string error_of(F&& call) {
  try {
    call();
  } catch (const dispatch::CommandError& error) {
    return error.what();
  }
  return "(no error)";
}

// The check returns an error text or nothing, and nothing means accepted. It uses the manual
// hosts, so a plugin maker's address is refused here.
std::string check(const std::string& url, const std::string& label = "DAW manual URL") {
  return validate_official_url(url, daw_manual_hosts(), label).value_or("(accepted)");
}

TEST(OfficialLinksTest, HostTablesHoldTheMakersInOrder) {
  // The order matters to this test as well: the first three entries are compared with the other
  // table, and the fourth is the manual-only host.
  EXPECT_EQ(daw_manual_hosts(),
            (std::vector<std::string>{"www.image-line.com", "support.apple.com", "www.ableton.com",
                                      "s1manual.presonus.com"}));
  // The size is asserted first because the comparison below reads three entries without checking
  // for the end.
  ASSERT_EQ(plugin_product_hosts().size(), 12u);
  // The three DAW makers' main hosts first; the dedicated manual host only for manuals.
  EXPECT_TRUE(std::equal(daw_manual_hosts().begin(), daw_manual_hosts().begin() + 3,
                         plugin_product_hosts().begin()));
  // Hosts are compared exactly as written, as the rows with a capital letter and a final dot in
  // the next test show, so the table keeps to lower-case names without a final dot.
  for (const std::string& host : plugin_product_hosts()) {
    EXPECT_NE(host, daw_manual_hosts()[3]);
    EXPECT_FALSE(host.empty());
    for (char c : host) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-') << host;
    }
    EXPECT_NE(host.back(), '.') << host;
  }
}

TEST(OfficialLinksTest, RulesInOrder) {
  const std::string https = "DAW manual URL must use HTTPS.";
  const std::string path = "DAW manual URL must include an official path.";
  const std::string listed = "DAW manual URL is not allowlisted.";
  // url is a std::string so that the row with a NUL keeps all its 35 bytes; a plain character
  // pointer would end at the NUL. A lone slash after the host counts as a path for the second rule
  // but is refused by the third, while no slash at all stops at the second.
  struct Case {
    std::string url;
    std::string answer;
  } cases[] = {
      {"https://www.ableton.com/en/manual/welcome-to-live/", "(accepted)"},
      {"  https://support.apple.com/guide/logicpro/welcome/mac \n", "(accepted)"},
      {"https://www.ableton.com/x?q=1#frag", "(accepted)"},
      {"http://www.ableton.com/en/manual/", https},
      {"HTTPS://www.ableton.com/en/manual/", https},
      {"https:/", https},  // fewer than 8 bytes
      {"", https},
      {"https://", path},
      {"https://www.ableton.com", path},
      {"https://www.ableton.com/", listed},
      {"https://www.ableton.com:443/en/manual/", listed},
      {"https://user@www.ableton.com/en/manual/", listed},
      {"https://www.ableton.com/en/manual page/", listed},
      {"https://www.ableton.com/en/manual\u00A0page/", listed},
      {"https://www.ableton.com/en/\u3000x", listed},
      {"https://www.Ableton.com/en/manual/", listed},
      {"https://ableton.com/en/manual/", listed},
      {"https://www.ableton.com./en/manual/", listed},
      {"https:///en/manual/", listed},
      {"https://www.fabfilter.com/products/pro-q-4", listed},  // a plugin vendor
      // Control characters that are not white space are refused as well.
      {std::string("https://www.ableton.com/en/\x01manual/"), listed},
      {std::string("https://www.ableton.com/en/manual/\x1b[0m"), listed},
      {std::string("https://www.ableton.com/en/\x7f"), listed},
      {std::string("https://www.ableton.com/en/manual\0/", 35), listed},
      {"https://www.ableton.com/en/\u0090manual/", listed},
      // So are the invisible format characters: zero-width ones and direction changes, which
      // would make an address read otherwise than where it leads.
      {"https://www.ableton.com/en/man\u200Bual/", listed},
      {"https://www.ableton.com/en/\u202Elaunam/", listed},
      {"https://www.ableton.com/en/\u2066manual\u2069/", listed},
      {"https://www.ableton.com/en/\uFEFFmanual/", listed},
      {"https://www.ableton.com/en/manual/\u00AD", listed},
      {"https://www.ableton.com/en/manual/\U000E0041", listed},
      // And every other code point drawn as nothing or with no agreed look: default-ignorable
      // ones (grapheme joiner, variation selector, Hangul fillers), the blank braille pattern,
      // private use and noncharacters.
      {"https://www.ableton.com/en/man\u034Fual/", listed},
      {"https://www.ableton.com/en/manual\uFE0F/", listed},
      {"https://www.ableton.com/en/\u3164manual/", listed},
      {"https://www.ableton.com/en/\u115Fmanual/", listed},
      {"https://www.ableton.com/en/\uFFA0manual/", listed},
      {"https://www.ableton.com/en/manual/\u2800", listed},
      {"https://www.ableton.com/en/\uE000manual/", listed},
      {"https://www.ableton.com/en/\U000F0000manual/", listed},
      {"https://www.ableton.com/en/manual\uFFFF/", listed},
      {"https://www.ableton.com/en/manual\uFDD0/", listed},
      {"https://www.ableton.com/en/manual/\U0001FFFE", listed},
      {"https://www.able\uFE0Fton.com/en/manual/", listed},
      {"https://www.ableton.com/en/\u2801manual/", "(accepted)"},  // a braille dot is seen
      {"https://www.ableton.com/en/man\u00FCal/", "(accepted)"},   // a visible letter passes
  };
  for (const Case& c : cases) {
    // The default label is used, which is why each refusal begins with DAW manual URL.
    EXPECT_EQ(check(c.url), c.answer) << c.url;
  }
}

TEST(OfficialLinksTest, CommandsTrimCheckTheirOwnListAndLabelTheLauncherFailures) {
  RecordingLauncher launcher;
  // The spaces and the tab around the address must be gone by the time the launcher gets it, as
  // the check of the first entry below confirms.
  open_daw_manual("  https://s1manual.presonus.com/Content/Recording.htm\t", launcher);
  open_plugin_product_page("https://www.tokyodawn.net/tdr-nova/", launcher);
  // These three hosts stand in both lists, so each command accepts them.
  for (const char* main_host : {"www.image-line.com", "support.apple.com", "www.ableton.com"}) {
    open_daw_manual(std::string("https://") + main_host + "/a", launcher);
    open_plugin_product_page(std::string("https://") + main_host + "/a", launcher);
  }
  // Two single calls and two for each of the three hosts make 8.
  EXPECT_EQ(launcher.opened.size(), 8u);
  EXPECT_EQ(launcher.opened[0], "https://s1manual.presonus.com/Content/Recording.htm");

  EXPECT_EQ(error_of([&] { open_daw_manual("https://www.tokyodawn.net/tdr-nova/", launcher); }),
            "DAW manual URL is not allowlisted.");
  // The dedicated manual host was accepted as a manual above but is refused as a product page, the
  // reverse of the case before it.
  EXPECT_EQ(error_of([&] {
              open_plugin_product_page("https://s1manual.presonus.com/Content/a.htm", launcher);
            }),
            "Plugin product URL is not allowlisted.");
  // The rules are shared but the label is the command's own, so this refusal names the plugin
  // product URL.
  EXPECT_EQ(error_of([&] { open_plugin_product_page("http://www.fabfilter.com/x", launcher); }),
            "Plugin product URL must use HTTPS.");
  // The count is unchanged after three refusals, so the check comes before the launch.
  EXPECT_EQ(launcher.opened.size(), 8u) << "nothing refused reaches the launcher";

  // These addresses pass the check, so the errors come from the launch itself. An opener that
  // exits with a failure gives a fixed sentence with no detail.
  const RecordingLauncher exits({dispatch::LaunchResult::Status::ExitFailed, {}});
  EXPECT_EQ(error_of([&] { open_plugin_product_page("https://www.fabfilter.com/x", exits); }),
            "plugin product page could not open the requested page.");
  // When the opener cannot be started, the launcher's own detail, here gone, is added after the
  // colon.
  const RecordingLauncher cannot_start({dispatch::LaunchResult::Status::StartFailed, "gone"});
  EXPECT_EQ(error_of([&] { open_daw_manual("https://www.ableton.com/x", cannot_start); }),
            "Could not open DAW manual: gone");
}

}  // namespace
}  // namespace quenbar::commands::production
