/*
 * Turns a platform and a free-text query into a web search address and opens it through the
 * launcher. The query is trimmed, checked, percent-encoded and appended to the platform's fixed
 * prefix, and external::open_url then reports any launch failure. Both checks on the query run
 * before the launcher is used, so a refused query opens nothing.
 */
#include "core/commands/creative/reference_search.hpp"

#include "core/commands/external.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::creative {
namespace {

// The web players' search pages; the encoded query follows each prefix directly.
std::string_view search_prefix(CreativeReferencePlatform platform) {
  switch (platform) {
    case CreativeReferencePlatform::YandexMusic:
      return "https://music.yandex.ru/search?text=";
    case CreativeReferencePlatform::Spotify:
      return "https://open.spotify.com/search/";
    case CreativeReferencePlatform::AppleMusic:
      return "https://music.apple.com/us/search?term=";
    case CreativeReferencePlatform::YoutubeMusic:
      return "https://music.youtube.com/search?q=";
  }
  // The four enumerators return above. This line covers a value cast from outside the enum and
  // gives an empty prefix.
  return {};
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // In the worst case each byte becomes three characters, so the appends below need no
  // reallocation.
  encoded.reserve(text.size() * 3);
  for (char ch : text) {
    // Plain char may be signed. Without the cast a byte such as 0xD0 could be negative, and the
    // shift below would index kHex out of range.
    const auto byte = static_cast<unsigned char>(ch);
    if (is_unreserved(byte)) {
      encoded.push_back(ch);
    } else {
      encoded.push_back('%');
      // High half first, then low half: a space is 0x20, which picks '2' and '0' and gives %20.
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0x0F]);
    }
  }
  return encoded;
}

std::string reference_search_url(CreativeReferencePlatform platform, std::string_view query) {
  // Trimming comes first, so a query of nothing but white space counts as empty and outer spaces
  // do not use up the length limit.
  const std::string_view trimmed = storage::trim_unicode_white_space(query);
  if (trimmed.empty()) {
    throw dispatch::CommandError(dispatch::ErrorKind::InvalidInput,
                                 "Reference search query is empty.");
  }
  // The limit is applied before encoding, which can make one character several %XX groups. Exactly
  // 200 passes and 201 fails.
  if (storage::count_scalar_values(trimmed) > kReferenceSearchQueryMaxLength) {
    throw dispatch::CommandError(dispatch::ErrorKind::TextTooLong,
                                 "Reference search query is too long. Maximum: " +
                                     std::to_string(kReferenceSearchQueryMaxLength) +
                                     " characters.");
  }
  return std::string(search_prefix(platform)) + percent_encode(trimmed);
}

void open_creative_reference_search(CreativeReferencePlatform platform, std::string_view query,
                                    const dispatch::Launcher& launcher) {
  external::open_url(reference_search_url(platform, query), "browser", launcher);
}

}  // namespace quenbar::commands::creative

namespace quenbar::commands {

void register_creative_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("open_creative_reference_search", Mode::Sync, [](const Args& args, AppHandle& app) {
    creative::open_creative_reference_search(
        args.required<creative::CreativeReferencePlatform>("platform"),
        args.required<std::string>("searchQuery"), app.launcher());
    return json::Value();
  });
}

}  // namespace quenbar::commands
