// Packs the interface's build output into a C++ source for the executable:
//   asset_packer DIST_DIR OUTPUT_CPP
// Every regular file below DIST_DIR becomes one entry keyed by its path with a leading "/",
// compressed as one Brotli stream, with its content type and, for pages, the policy hashes
// of their inline scripts. Entries are sorted by key so the executable can search them.
// The output is rewritten only when it changes, so an unchanged interface rebuilds nothing.
// GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ ("/" + text).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string key;
  std::string content_type;
  std::string script_hashes;
  std::string compressed;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(in), {}};
}

bool starts_with_bytes(const std::string& data, std::string_view magic, std::size_t at = 0) {
  return data.size() >= at + magic.size() && data.compare(at, magic.size(), magic) == 0;
}

// The bytes decide for the binary kinds they identify; otherwise the extension does, and an
// unknown extension is served as a page.
std::string content_type(const std::string& key, const std::string& data) {
  using namespace std::string_view_literals;
  if (starts_with_bytes(data, "\xFF\xD8\xFF"sv))
    return "image/jpeg";
  if (starts_with_bytes(data, "\x89PNG\r\n\x1A\n"sv))
    return "image/png";
  if (starts_with_bytes(data, "GIF87a"sv) || starts_with_bytes(data, "GIF89a"sv)) {
    return "image/gif";
  }
  if (starts_with_bytes(data, "RIFF"sv) && starts_with_bytes(data, "WEBP"sv, 8)) {
    return "image/webp";
  }
  if (starts_with_bytes(data, "\x00\x01\x00\x00"sv) || starts_with_bytes(data, "true"sv) ||
      starts_with_bytes(data, "OTTO"sv)) {
    return "application/font-sfnt";
  }
  if (starts_with_bytes(data, "wOFF"sv))
    return "font/woff";
  if (starts_with_bytes(data, "wOF2"sv))
    return "font/woff2";

  std::string extension = fs::path(key).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".html")
    return "text/html";
  if (extension == ".js" || extension == ".mjs")
    return "text/javascript";
  if (extension == ".css")
    return "text/css";
  if (extension == ".txt")
    return "text/plain";
  if (extension == ".json")
    return "application/json";
  if (extension == ".svg")
    return "image/svg+xml";
  return "text/html";
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string sha256_source(const std::string& script) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()),
                    static_cast<gssize>(script.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

// The hash sources of a page's inline <script> elements (those without a src attribute).
std::string inline_script_hashes(const std::string& html) {
  const std::string folded = lower(html);
  std::vector<std::string> hashes;
  std::size_t at = 0;
  while ((at = folded.find("<script", at)) != std::string::npos) {
    std::size_t tag_end = folded.find('>', at);
    if (tag_end == std::string::npos) {
      break;
    }
    std::string tag = folded.substr(at, tag_end - at);
    std::size_t close = folded.find("</script", tag_end);
    if (close == std::string::npos) {
      break;
    }
    bool has_src = false;
    for (std::size_t s = tag.find("src"); s != std::string::npos; s = tag.find("src", s + 1)) {
      bool starts_attribute = s > 0 && std::isspace(static_cast<unsigned char>(tag[s - 1]));
      std::size_t after = tag.find_first_not_of(" \t\r\n", s + 3);
      if (starts_attribute && after != std::string::npos && tag[after] == '=') {
        has_src = true;
      }
    }
    if (!has_src) {
      hashes.push_back(sha256_source(html.substr(tag_end + 1, close - tag_end - 1)));
    }
    at = close;
  }
  std::string joined;
  for (const std::string& hash : hashes) {
    joined += (joined.empty() ? "" : " ") + hash;
  }
  return joined;
}

std::string compress(const std::string& data, bool text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  std::string out(size == 0 ? data.size() + 1024 : size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW,
                             text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// A C++ string literal holding any bytes; octal escapes cannot run into the next character.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::string generate(const std::vector<Entry>& entries, const fs::path& dist) {
  std::ostringstream out;
  out << "// Generated by asset_packer from " << dist.filename().string() << ". Do not edit.\n"
      << "#include \"platform/assets/embedded_asset.hpp\"\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& data = entries[i].compressed;
    out << "// " << entries[i].key << "\nconst unsigned char kData" << i << "[] =\n";
    for (std::size_t at = 0; at < data.size(); at += 48) {
      out << "    " << literal(std::string_view(data).substr(at, 48)) << "\n";
    }
    out << "    ;\n\n";
  }
  out << "const quenbar::platform::assets::EmbeddedAsset kAssets[] = {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << "    {" << literal(entries[i].key) << ", " << literal(entries[i].content_type) << ", "
        << literal(entries[i].script_hashes) << ", kData" << i << ", "
        << entries[i].compressed.size() << "},\n";
  }
  if (entries.empty()) {
    out << "    {\"\", \"\", \"\", nullptr, 0},\n";
  }
  out << "};\n\n}  // namespace\n\nnamespace quenbar::platform::assets {\n\n"
      << "std::span<const EmbeddedAsset> embedded_assets() noexcept {\n"
      << "  return std::span<const EmbeddedAsset>(kAssets, " << entries.size() << ");\n"
      << "}\n\n}  // namespace quenbar::platform::assets\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: asset_packer DIST_DIR OUTPUT_CPP\n";
    return 2;
  }
  try {
    const fs::path dist = argv[1];
    const fs::path output = argv[2];
    if (!fs::is_directory(dist)) {
      throw std::runtime_error("not a directory: " + dist.string());
    }
    // The strongest compression is slow; files are compressed side by side.
    std::vector<std::future<Entry>> jobs;
    for (const auto& item : fs::recursive_directory_iterator(dist)) {
      if (!item.is_regular_file()) {
        continue;
      }
      jobs.push_back(std::async(std::launch::async, [path = item.path(), &dist] {
        Entry entry;
        entry.key = "/" + path.lexically_relative(dist).generic_string();
        std::string data = read_file(path);
        entry.content_type = content_type(entry.key, data);
        bool text = entry.content_type.starts_with("text/") ||
                    entry.content_type == "application/json" ||
                    entry.content_type == "image/svg+xml";
        if (entry.key.ends_with(".html")) {
          entry.script_hashes = inline_script_hashes(data);
        }
        entry.compressed = compress(data, text);
        return entry;
      }));
    }
    std::vector<Entry> entries;
    for (auto& job : jobs) {
      entries.push_back(job.get());
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });

    std::string source = generate(entries, dist);
    if (fs::exists(output) && read_file(output) == source) {
      return 0;
    }
    fs::create_directories(output.parent_path());
    fs::path temporary = output;
    temporary += ".tmp";
    std::ofstream(temporary, std::ios::binary) << source;
    fs::rename(temporary, output);
  } catch (const std::exception& error) {
    std::cerr << "asset_packer: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
