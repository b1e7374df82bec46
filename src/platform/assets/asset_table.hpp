#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets/embedded_asset.hpp"

namespace quenbar::platform::assets {

// One answer to a request on the application scheme.
struct ServedAsset {
  std::string_view key;  // the entry that answered ("/index.html" for unknown paths)
  std::string_view content_type;
  std::string_view script_hashes;
  std::string bytes;  // decompressed for this request only
  bool is_page() const { return key.ends_with(".html"); }
};

// Read-only lookup over the packed table; any number of threads may serve at once.
class AssetTable {
 public:
  // Throws std::invalid_argument when the keys are not strictly sorted.
  explicit AssetTable(std::span<const EmbeddedAsset> entries);

  const EmbeddedAsset* find(std::string_view key) const noexcept;
  std::size_t size() const noexcept { return entries_.size(); }

  // Resolves a request path as the page expects: one trailing "/" dropped, percent
  // decoding, "" for the page, then the path itself, the path with ".html", the path's
  // "/index.html", and last the page itself, so unknown paths get the page. A stream
  // that does not decompress counts as missing. Nothing only when the table has no page.
  std::optional<ServedAsset> serve(std::string_view request_path) const;

 private:
  std::span<const EmbeddedAsset> entries_;
};

// Decodes %XX escapes; the result is made valid UTF-8 (bad sequences become U+FFFD).
std::string percent_decode(std::string_view text);

// Decompresses one Brotli stream; nothing when the stream is damaged or truncated.
std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t size);

}  // namespace quenbar::platform::assets
