// The music-service search address: its four templates, the query's limits and its encoding.
#include "core/commands/creative/reference_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/dispatch/command_error.hpp"

namespace quenbar::commands::creative {
namespace {

using P = CreativeReferencePlatform;

// Turns a refusal into its text, so that one table can hold both addresses and errors. Other
// exception types pass through and fail the test.
std::string url_or_error(P platform, const std::string& query) {
  try {
    return reference_search_url(platform, query);
  } catch (const dispatch::CommandError& error) {
    return error.what();
  }
}

TEST(ReferenceSearchTest, EachServiceHasItsFixedPrefix) {
  EXPECT_EQ(url_or_error(P::YandexMusic, "a b"), "https://music.yandex.ru/search?text=a%20b");
  EXPECT_EQ(url_or_error(P::Spotify, "a b"), "https://open.spotify.com/search/a%20b");
  EXPECT_EQ(url_or_error(P::AppleMusic, "a b"), "https://music.apple.com/us/search?term=a%20b");
  EXPECT_EQ(url_or_error(P::YoutubeMusic, "a b"), "https://music.youtube.com/search?q=a%20b");
}

TEST(ReferenceSearchTest, QueryIsTrimmedLimitedAndPercentEncodedByteByByte) {
  const std::string long_text = "Reference search query is too long. Maximum: 200 characters.";
  std::string cyrillic;
  std::string encoded;
  // Builds 200 characters that take 400 bytes. Being accepted shows that the limit counts
  // characters, not bytes.
  for (int i = 0; i < 200; ++i) {
    cyrillic += "ж";  // two UTF-8 bytes each
    encoded += "%D0%B6";
  }
  // The last case has 203 characters before trimming and 200 after, so trimming must come before
  // the length check and must also know the wide space U+3000. The case of 201 letters is the
  // first length refused.
  struct Case {
    std::string query;
    std::string answer;  // the encoded part after the prefix, or the error
  } cases[] = {
      {" \t ", "Reference search query is empty."},
      {"", "Reference search query is empty."},
      {"  abc  ", "abc"},
      {"Drum & Bass / Live", "Drum%20%26%20Bass%20%2F%20Live"},
      {"a-b.c_d~e", "a-b.c_d~e"},
      {"it's a+b", "it%27s%20a%2Bb"},
      {"ABC é", "ABC%20%C3%A9"},
      {"50%?#=", "50%25%3F%23%3D"},
      {cyrillic, encoded},
      {std::string(200, 'a'), std::string(200, 'a')},
      {std::string(201, 'a'), long_text},
      {"  " + std::string(200, 'a') + "\u3000", std::string(200, 'a')},
  };
  const std::string prefix = "https://open.spotify.com/search/";
  // An answer without the prefix is compared whole, so an unexpected error text appears in the
  // failure message.
  for (const Case& c : cases) {
    const std::string answer = url_or_error(P::Spotify, c.query);
    EXPECT_EQ(answer.starts_with(prefix) ? answer.substr(prefix.size()) : answer, c.answer)
        << c.query;
  }
  // Checks the expected text itself: two escapes for each of 200 characters.
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '%'), 400);
}

}  // namespace
}  // namespace quenbar::commands::creative
