/*
 * Turns request paths into embedded files, unpacked on demand. A request path is cleaned and
 * percent-decoded, then tried as a series of keys; each is looked up by binary search, and the
 * first entry that also decompresses is the answer. The search relies on the key order that the
 * constructor checks.
 */
#include "platform/assets/asset_table.hpp"

#include <brotli/decode.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quenbar::platform::assets {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

struct DecoderFree {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

AssetTable::AssetTable(std::span<const EmbeddedAsset> entries) : entries_(entries) {
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    // Strictly smaller, so duplicate keys are refused as well as unsorted ones.
    if (!(entries_[i - 1].key < entries_[i].key)) {
      throw std::invalid_argument("asset table is not sorted at " + std::string(entries_[i].key));
    }
  }
}

const EmbeddedAsset* AssetTable::find(std::string_view key) const noexcept {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const EmbeddedAsset& e, std::string_view k) { return e.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view request_path) const {
  if (request_path.ends_with('/')) {
    request_path.remove_suffix(1);
  }
  // Decoding comes after the trailing slash is dropped, so a slash written as %2F at the end stays
  // in the path.
  std::string path = percent_decode(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // "/settings/" has become "settings" here, giving "/settings", "/settings.html",
  // "/settings/index.html" and "/index.html" in that order.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                    "/index.html"};
  for (const std::string& key : candidates) {
    const EmbeddedAsset* entry = find(key);
    if (entry == nullptr) {
      continue;
    }
    std::optional<std::string> bytes = brotli_decompress(entry->data, entry->size);
    if (!bytes) {
      continue;
    }
    // The key, content type and hashes are views into the table's data; only the bytes belong to
    // the answer.
    return ServedAsset{entry->key, entry->content_type, entry->script_hashes, std::move(*bytes)};
  }
  return std::nullopt;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the sign: "%41" gives 4 * 16 + 1 = 65, "A", while "%4"
    // or "%zz" is kept literally.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  // Repaired only once all bytes are joined, because one character can span several escapes, as in
  // "%C3%A9".
  std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
  return std::string(valid.get());
}

std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t size) {
  constexpr std::size_t kStep = 4096;
  std::unique_ptr<BrotliDecoderState, DecoderFree> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(size);
  unsigned char chunk[kStep];
  std::size_t offset = 0;
  for (;;) {
    // Input goes in by steps: 5000 bytes are offered as 4096 and then 904.
    std::size_t available_in = std::min(kStep, size - offset);
    const std::uint8_t* next_in = data + offset;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    // One input step can unpack to far more than a chunk, so the decoder is drained until it wants
    // more input, finishes or fails. `next_in` and `available_in` carry over between these calls.
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      std::size_t available_out = kStep;
      std::uint8_t* next_out = chunk;
      result = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out,
                                             &next_out, nullptr);
      // `available_out` is the room left, so the difference is what this call wrote.
      out.append(reinterpret_cast<const char*>(chunk), kStep - available_out);
    }
    offset = static_cast<std::size_t>(next_in - data);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Bytes after the end of the stream mean the entry is not what was packed.
      return offset == size ? std::optional<std::string>(std::move(out)) : std::nullopt;
    }
    if (result == BROTLI_DECODER_RESULT_ERROR || offset >= size) {
      return std::nullopt;  // damaged, or truncated before the stream's end
    }
  }
}

}  // namespace quenbar::platform::assets
