/*
 * Checks what the application settles at start-up: the window defaults, the content policy of a
 * page, the operations a window may call, the parsing of versions, and the building of an
 * AppContext from an asset table. The last two tests run a builder through
 * build_on_context_thread, once to success and once with an exception. Tests that expect a context
 * use the real embedded table, so they pass only when it holds /index.html.
 */
#include "platform/config/app_context.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>
#include <string>

#include "platform/assets/embedded_asset.hpp"

namespace quenbar::platform::config {
namespace {

TEST(AppConfig, DescribesTheProductAndItsOneWindow) {
  AppConfig config;
  EXPECT_EQ(config.identifier, "com.quenbar.desktop");
  EXPECT_EQ(config.window.label, "main");
  EXPECT_EQ(config.window.title, "Quenbar");
  EXPECT_EQ(config.window.page, "index.html");
  EXPECT_EQ(config.window.width, 1120);
  EXPECT_EQ(config.window.height, 720);
  EXPECT_EQ(config.window.min_width, 900);
  EXPECT_EQ(config.window.min_height, 600);
}

TEST(PagePolicy, JoinsTheDirectivesAndAddsThePagesScriptHashes) {
  EXPECT_EQ(page_policy(""),
            "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
            "font-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
            "frame-ancestors 'none'");
  // The hashes belong to script-src alone, placed after 'self'; the other directives stay as they
  // are.
  EXPECT_EQ(page_policy("'sha256-AAA=' 'sha256-BBB='"),
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; "
            "style-src 'self'; img-src 'self'; font-src 'self'; connect-src 'self'; "
            "object-src 'none'; base-uri 'none'; frame-ancestors 'none'");
}

TEST(Permissions, OnlyTheListedOperationsOfTheMainWindow) {
  // Operation and label count together: window|destroy is granted to main but refused to other,
  // and main is still refused window|set_title.
  struct Case {
    const char* operation;
    const char* label;
    bool permitted;
  } cases[] = {
      {"window|destroy", "main", true},    {"window|scale_factor", "main", true},
      {"dialog|open", "main", true},       {"dialog|save", "main", true},
      {"dialog|confirm", "main", true},    {"event|listen", "main", true},
      {"window|set_title", "main", false}, {"dialog|message", "main", false},
      {"window|destroy", "other", false},  {"", "main", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_permitted(c.operation, c.label), c.permitted) << c.operation << " " << c.label;
  }
}

TEST(ParseVersion, ReadsMajorMinorPatch) {
  SemanticVersion v = parse_version("1.0.0");
  EXPECT_EQ(v.major, 1u);
  EXPECT_EQ(v.minor, 0u);
  EXPECT_EQ(v.patch, 0u);
  EXPECT_EQ(parse_version("12.34.56").patch, 56u);
  // Exactly three numbers are accepted, so a missing, extra or empty part, a letter, or a trailing
  // "-" must throw.
  for (const char* bad : {"", "1", "1.0", "1.0.0.0", "1.0.x", "a.b.c", "1..0", "1.0.0-"}) {
    EXPECT_THROW(parse_version(bad), std::invalid_argument) << bad;
  }
}

TEST(BuildAppContext, NeedsThePageInTheTable) {
  AppContext context = build_app_context(assets::embedded_assets());
  EXPECT_NE(context.assets.find("/index.html"), nullptr);
  EXPECT_EQ(context.version.major, 1u);

  // One unrelated entry makes the missing page the cause of the failure, not an empty table.
  const assets::EmbeddedAsset without_page[] = {
      {"/assets/a.js", "text/javascript", "", nullptr, 0},
  };
  EXPECT_THROW(build_app_context(without_page), std::runtime_error);
}

TEST(ContextThread, BuildsOnAThreadOfItsOwnWithAnEightMebibyteStack) {
  pthread_t caller = pthread_self();
  // The builder fills these by reference; they can be read after the call because it returns the
  // context the builder made.
  bool other_thread = false;
  std::size_t stack = 0;
  AppContext context = build_on_context_thread([&] {
    other_thread = !pthread_equal(caller, pthread_self());
    pthread_attr_t attributes;
    // Reads the attributes of the running thread, so the size is the one really in force; the
    // filled object must be destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    return build_app_context(assets::embedded_assets());
  });
  EXPECT_TRUE(other_thread);
  EXPECT_GE(stack, 8u * 1024u * 1024u);
  EXPECT_NE(context.assets.find("/index.html"), nullptr);
}

TEST(ContextThreadDeathTest, AFailedBuildEndsTheProcessWithStatus101) {
  // This style runs the test binary afresh for the child instead of continuing from a bare fork,
  // which matters when threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The explicit return type is needed because a body that only throws would deduce void.
  EXPECT_EXIT(build_on_context_thread([]() -> AppContext { throw std::runtime_error("no page"); }),
              ::testing::ExitedWithCode(101), "create-context.*panicked.*no page");
}

}  // namespace
}  // namespace quenbar::platform::config
