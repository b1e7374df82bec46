#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quenbar::platform::assets {

// One file of the interface's build output, compressed into the executable.
struct EmbeddedAsset {
  std::string_view key;           // path below the build output with a leading "/"
  std::string_view content_type;  // decided when the table was made
  // For a page: the policy hash sources of its inline scripts ("'sha256-…'", space
  // separated); empty when it has none.
  std::string_view script_hashes;
  const unsigned char* data;  // one Brotli stream
  std::size_t size;
};

// The table made by the asset packer, sorted by key (byte order).
std::span<const EmbeddedAsset> embedded_assets() noexcept;

}  // namespace quenbar::platform::assets
