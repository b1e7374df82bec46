// Feeds arbitrary bytes to the report commands' path checks and to the report writer. The
// first line is a path for the checks, the rest a file name tried inside a scratch folder that
// holds a store and a hard link to it. A check that lets through a path it should refuse, a
// save that changes the store or leaves a temporary file behind, a crash or a sanitizer report
// is a finding.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/commands/reports.hpp"
#include "core/commands/reports/json_report_envelope.hpp"
#include "core/commands/reports/report_path.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace {

namespace fs = std::filesystem;
namespace reports = quenbar::commands::reports;

const std::string kStoreText = "{\"stored\":true}";

// The scratch folder, made once per process: data/ with a store, and a hard link to it. It
// outlives every static destructor, so the exit handler can still remove it.
const fs::path& scratch() {
  static const fs::path& folder = *new fs::path([] {
    std::string pattern = (fs::temp_directory_path() / "quenbar-fuzz-reports-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    const fs::path root = pattern;
    fs::create_directories(root / "data");
    std::ofstream(root / "data" / quenbar::storage::kMainFileName) << kStoreText;
    fs::create_hard_link(root / "data" / quenbar::storage::kMainFileName, root / "linked.html");
    return root;
  }());
  static const bool cleaned_at_exit = std::atexit([] {
                                        std::error_code ignored;
                                        fs::remove_all(scratch(), ignored);
                                      }) == 0;
  (void)cleaned_at_exit;
  return folder;
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void check_path_rules(const std::string& path) {
  const auto extension = reports::path_extension(path);
  for (const std::string_view expected : {"html", "pdf", "json"}) {
    if (reports::has_extension(path, expected) &&
        (!extension || extension->size() != expected.size())) {
      std::abort();
    }
  }
  try {
    const std::string answer = reports::validate_json_report(path, R"({"reportType":
        "quenbar.analysis-report","reportSchemaVersion":1,"entry":{}})");
    // Whatever passes is the trimmed, absolute path of a .json file.
    if (answer != quenbar::storage::trim_unicode_white_space(path) || !answer.starts_with('/') ||
        !reports::has_extension(answer, "json")) {
      std::abort();
    }
  } catch (const quenbar::dispatch::CommandError&) {
  }
}

void check_save(std::string name) {
  std::erase(name, '/');
  std::erase(name, '\0');
  if (name.size() > 200) {
    name.resize(200);
  }
  const fs::path target = scratch() / (name + ".html");
  const bool existed = fs::exists(fs::symlink_status(target));
  try {
    reports::save_analysis_report(target.string(), "<p>fuzz</p>", scratch() / "data",
                                  quenbar::storage::real_file_system());
  } catch (const quenbar::dispatch::CommandError&) {
  }
  if (read_all(scratch() / "data" / quenbar::storage::kMainFileName) != kStoreText) {
    std::abort();
  }
  for (const auto& entry : fs::directory_iterator(scratch())) {
    if (entry.path().filename().string().ends_with(".tmp")) {
      std::abort();
    }
  }
  std::error_code ignored;
  if (!existed && target.filename() != "linked.html") {
    fs::remove(target, ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  check_path_rules(input.substr(0, newline));
  if (newline != std::string::npos) {
    check_save(input.substr(newline + 1));
  }
  return 0;
}
