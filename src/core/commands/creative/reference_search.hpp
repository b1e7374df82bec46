#pragma once

#include <string>
#include <string_view>

#include "core/dispatch/launcher.hpp"
#include "core/json/record.hpp"

namespace quenbar::commands::creative {

enum class CreativeReferencePlatform { YandexMusic, Spotify, AppleMusic, YoutubeMusic };

inline constexpr json::Variant<CreativeReferencePlatform> kCreativeReferencePlatforms[] = {
    {"yandex-music", CreativeReferencePlatform::YandexMusic},
    {"spotify", CreativeReferencePlatform::Spotify},
    {"apple-music", CreativeReferencePlatform::AppleMusic},
    {"youtube-music", CreativeReferencePlatform::YoutubeMusic},
};
constexpr const auto& json_variants(json::Tag<CreativeReferencePlatform>) {
  return kCreativeReferencePlatforms;
}

inline constexpr std::size_t kReferenceSearchQueryMaxLength = 200;

// Every byte of the UTF-8 text except A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
std::string percent_encode(std::string_view text);

// The service's search page for the query: trimmed, 1 to 200 characters, percent-encoded after
// the service's fixed prefix. Throws dispatch::CommandError for an empty or long query.
std::string reference_search_url(CreativeReferencePlatform platform, std::string_view query);

// Opens reference_search_url in the browser. Throws dispatch::CommandError.
void open_creative_reference_search(CreativeReferencePlatform platform, std::string_view query,
                                    const dispatch::Launcher& launcher);

}  // namespace quenbar::commands::creative
