/*
 * Checks how packed web files are looked up, unpacked and served. Some tests take the table
 * embedded at build time and compare it with the fixture folder it was packed from. Others build
 * small tables by hand from Brotli data, to show what happens with damaged entries, a missing
 * index page or a wrong order. In both, serve turns a request path into a key, a content type and
 * the unpacked bytes. Hand-built entries only point into local strings, which must outlive the
 * table.
 */
#include "platform/assets/asset_table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenbar::platform::assets {
namespace {

namespace fs = std::filesystem;

// The table packed at build time from tests/platform/assets/fixture.
const fs::path kFixture = QUENBAR_ASSET_FIXTURE;

// A file that cannot be opened gives an empty string, not an error, so the mistake shows up in the
// comparison that follows.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The order is not compared here, because constructing an AssetTable from entries out of order
// throws.
TEST(PackedAssetTable, HoldsEveryFileSortedAndUnchanged) {
  AssetTable table(embedded_assets());
  std::vector<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(kFixture)) {
    if (item.is_regular_file()) {
      // Builds the key as the table spells it, with a leading slash and forward slashes:
      // assets/a.js under the fixture becomes /assets/a.js.
      files.push_back("/" + item.path().lexically_relative(kFixture).generic_string());
    }
  }
  // With equal counts, finding each file below also shows that the table holds nothing else.
  ASSERT_EQ(table.size(), files.size());
  for (const std::string& key : files) {
    const EmbeddedAsset* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    // The leading slash has to go: joining a folder with an absolute path would drop the folder
    // and read from the root.
    EXPECT_EQ(brotli_decompress(entry->data, entry->size), read_file(kFixture / key.substr(1)))
        << key;
  }
}

TEST(PackedAssetTable, ResolvesRequestPathsLikeThePageExpects) {
  AssetTable table(embedded_assets());
  // A request that names no file is tried as a page: /about gives /about.html and /guide gives
  // /guide/index.html. What still matches nothing, even a missing script, gets /index.html as
  // text/html. Escapes are decoded before the lookup, so %2D finds the file with a hyphen.
  struct Case {
    std::string request;
    std::string key;
    std::string content_type;
  } cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/assets/app-AbCd1234.js", "/assets/app-AbCd1234.js", "text/javascript"},
      {"/assets/extra-Zz9Yy8Xx.mjs", "/assets/extra-Zz9Yy8Xx.mjs", "text/javascript"},
      {"/assets/index-XyZ12345.css", "/assets/index-XyZ12345.css", "text/css"},
      {"/assets/NotoSans-Regular-Dpf_lrdO.ttf", "/assets/NotoSans-Regular-Dpf_lrdO.ttf",
       "application/font-sfnt"},
      {"/assets/pop-DcbwaR1G.jpg", "/assets/pop-DcbwaR1G.jpg", "image/jpeg"},
      {"/assets/pop-DcbwaR1G.jpg/", "/assets/pop-DcbwaR1G.jpg", "image/jpeg"},
      {"/assets/pop%2DDcbwaR1G.jpg", "/assets/pop-DcbwaR1G.jpg", "image/jpeg"},
      {"/assets/cover-Pp1Qq2Rr.png", "/assets/cover-Pp1Qq2Rr.png", "image/png"},
      {"/assets/data-Q1w2E3r4.json", "/assets/data-Q1w2E3r4.json", "application/json"},
      {"/assets/icon-Ab12Cd34.svg", "/assets/icon-Ab12Cd34.svg", "image/svg+xml"},
      {"/assets/notes-Uu7Vv8Ww.bin", "/assets/notes-Uu7Vv8Ww.bin", "text/html"},
      {"/licenses/lucide.txt", "/licenses/lucide.txt", "text/plain"},
      {"/assets/na%C3%AFve.txt", "/assets/naïve.txt", "text/plain"},
      {"/about", "/about.html", "text/html"},
      {"/guide", "/guide/index.html", "text/html"},
      {"/guide/", "/guide/index.html", "text/html"},
      {"/projects", "/index.html", "text/html"},
      {"/assets/missing-00000000.js", "/index.html", "text/html"},
      {"/assets/%FF.js", "/index.html", "text/html"},
  };
  for (const Case& c : cases) {
    auto served = table.serve(c.request);
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->key, c.key) << c.request;
    EXPECT_EQ(served->content_type, c.content_type) << c.request;
    // Compared with the file of the expected key, not of the request, so a fallback row must
    // deliver the index page itself.
    EXPECT_EQ(served->bytes, read_file(kFixture / c.key.substr(1))) << c.request;
  }
}

TEST(PackedAssetTable, OnlyPagesCarryTheHashesOfTheirInlineScripts) {
  AssetTable table(embedded_assets());
  auto page = table.serve("/");
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->is_page());
  // This is a hash of the script text in the fixture's index page, so changing that script by even
  // one space changes the value.
  EXPECT_EQ(page->script_hashes, "'sha256-DwqCCwuGrUEakwAxEO45bEUUaZXG2JK2oBSHshmRaPk='");

  auto about = table.serve("/about");
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->is_page());
  // A page without inline scripts has an empty list, just like a script file, so only is_page()
  // tells the two apart.
  EXPECT_EQ(about->script_hashes, "");

  auto module = table.serve("/assets/app-AbCd1234.js");
  ASSERT_TRUE(module);
  EXPECT_FALSE(module->is_page());
  EXPECT_EQ(module->script_hashes, "");
}

std::string compress(const std::string& data) {
  // Goes in as the room available and comes back as the length written. Without the resize below,
  // zero bytes would follow the stream, and an entry with trailing data counts as damaged.
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size()) + 16;
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                                    reinterpret_cast<const uint8_t*>(data.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// Only a view of the string: it must not be called on a temporary whose bytes are used later.
const unsigned char* bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(AssetTable, ADamagedEntryCountsAsMissing) {
  const std::string page = compress("<p>page</p>");
  const std::string garbage = "\x1b\xff\xff\xff not brotli";
  const std::string module = compress(std::string(10000, 'x') + "tail");
  const std::string truncated = module.substr(0, module.size() / 2);
  // The stream itself is whole here, so the entry is refused only because of the five bytes left
  // over after it.
  const std::string trailing = module + "extra";
  // Keys must be in ascending order or the constructor throws; "/trailing.js" comes before
  // "/truncated.js".
  const EmbeddedAsset entries[] = {
      {"/damaged.js", "text/javascript", "", bytes(garbage), garbage.size()},
      {"/index.html", "text/html", "", bytes(page), page.size()},
      {"/trailing.js", "text/javascript", "", bytes(trailing), trailing.size()},
      {"/truncated.js", "text/javascript", "", bytes(truncated), truncated.size()},
  };
  AssetTable table(entries);
  for (const char* request : {"/damaged.js", "/trailing.js", "/truncated.js"}) {
    // A damaged entry is handled like an unknown path: the request is answered with the index
    // page, never with partly unpacked bytes.
    auto served = table.serve(request);
    ASSERT_TRUE(served) << request;
    EXPECT_EQ(served->key, "/index.html") << request;
    EXPECT_EQ(served->bytes, "<p>page</p>");
  }
  // The same stream, neither cut nor extended, unpacks in full, so the refusals above come from
  // the damage and not from compress.
  EXPECT_EQ(brotli_decompress(bytes(module), module.size()), std::string(10000, 'x') + "tail");
}

TEST(AssetTable, WithoutAPageAnUnknownPathGetsNothing) {
  const std::string module = compress("export {};");
  const EmbeddedAsset entries[] = {
      {"/assets/a.js", "text/javascript", "", bytes(module), module.size()},
  };
  AssetTable table(entries);
  // The fallback needs an /index.html entry; without one the result is empty, while exact keys are
  // still served.
  EXPECT_FALSE(table.serve("/projects"));
  EXPECT_TRUE(table.serve("/assets/a.js"));
}

TEST(AssetTable, RefusesAnUnsortedTable) {
  const std::string data = compress("x");
  const EmbeddedAsset entries[] = {
      {"/b.js", "text/javascript", "", bytes(data), data.size()},
      {"/a.js", "text/javascript", "", bytes(data), data.size()},
  };
  // The check happens during construction, before any lookup could miss a key because of the
  // order.
  EXPECT_THROW(AssetTable{entries}, std::invalid_argument);
}

TEST(PercentDecode, DecodesEscapesAndRepairsBadUtf8) {
  EXPECT_EQ(percent_decode("a%20b%2Dc"), "a b-c");
  // Two escapes form one letter, so UTF-8 can be judged only after neighbouring bytes are decoded
  // together.
  EXPECT_EQ(percent_decode("%C3%AF"), "ï");
  // The byte FF cannot occur in UTF-8 and becomes the replacement character U+FFFD, which is EF BF
  // BD.
  EXPECT_EQ(percent_decode("%FFx"), "\xEF\xBF\xBDx");
  EXPECT_EQ(percent_decode("100%"), "100%");
  // "%zz" has no hex digits and "%4" only one, so both stay as written.
  EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
}

}  // namespace
}  // namespace quenbar::platform::assets
