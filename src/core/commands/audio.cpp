#include "core/commands/audio.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <queue>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/analysis/progress_throttle.hpp"
#include "core/audio/decode/inspect_audio_file.hpp"
#include "core/audio/formats/common/audio_format.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/text.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"

namespace quenbar::commands::audio {
namespace {

namespace formats = ::quenbar::audio::formats;

// The prefixes of the asynchronous commands' own task failures.
constexpr std::string_view kAnalysisTaskFailure = "Audio analysis task failed";
constexpr std::string_view kFolderScanTaskFailure = "Folder scan task failed";

// Runs an audio task: its own failures answer with their texts, anything else with
// "{prefix}: {reason}".
template <class Fn>
json::Value run_task(std::string_view failure_prefix, Fn&& fn) {
  return dispatch::run_task<::quenbar::audio::analysis::AnalysisError,
                            ::quenbar::audio::jobs::JobRegistryError>(failure_prefix,
                                                                      std::forward<Fn>(fn));
}

std::string join_path(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') {
    path.push_back('/');
  }
  path.append(name);
  return path;
}

// One supported file with the key it is sorted by.
struct ScanEntry {
  std::string key;       // the raw name, ASCII letters lower-cased
  std::string raw_path;  // the raw joined path, for equal keys
  BatchAudioFile file;
};

bool scan_order(const ScanEntry& a, const ScanEntry& b) {
  if (a.key != b.key) {
    return a.key < b.key;  // std::string compares bytes as unsigned
  }
  return a.raw_path < b.raw_path;
}

}  // namespace

json::Value inspect_audio_file(const std::string& path) {
  return json::write(::quenbar::audio::decode::inspect_audio_file(path));
}

json::Value analyze_audio_file(dispatch::AppHandle& app, const std::string& job_id,
                               const std::string& path) {
  ::quenbar::audio::jobs::RegisteredJob job(app.jobs(), job_id);
  ::quenbar::audio::analysis::ProgressThrottle events([&](double progress) {
    app.emit("analysis-progress", json::write(AnalysisProgressEvent{job_id, progress}));
  });
  const auto result = ::quenbar::audio::analysis::analyze_audio_file(
      path, *job.cancel_flag(), [&](double progress) { events(progress); });
  return json::write(result);
}

bool cancel_audio_analysis(::quenbar::audio::jobs::AnalysisJobRegistry& jobs,
                           const std::string& job_id) {
  return jobs.cancel(job_id);
}

BatchFolderScan scan_audio_folder_path(const std::string& path) {
  struct stat folder_info {};
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &folder_info) != 0 ||
      !S_ISDIR(folder_info.st_mode)) {
    throw dispatch::CommandError("The selected path is not an available folder.");
  }
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
  if (!dir) {
    throw dispatch::CommandError("Unable to read the selected folder: " +
                                 formats::system_error_text(errno));
  }

  BatchFolderScan scan;
  scan.folder_path = path;
  // The first entries in sorted order, whatever order the listing gives; the largest on top.
  std::priority_queue<ScanEntry, std::vector<ScanEntry>, decltype(&scan_order)> kept(&scan_order);
  const int dir_fd = ::dirfd(dir.get());
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) {
        ++scan.skipped_count;  // the listing itself failed; nothing more can be read
      }
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    bool regular = false;
    if (entry->d_type != DT_UNKNOWN) {
      regular = entry->d_type == DT_REG;
    } else {
      struct stat type_info {};
      if (::fstatat(dir_fd, entry->d_name, &type_info, AT_SYMLINK_NOFOLLOW) != 0) {
        ++scan.skipped_count;
        continue;
      }
      regular = S_ISREG(type_info.st_mode);
    }
    if (!regular) {
      continue;
    }
    if (!formats::audio_format_from_extension(name)) {
      ++scan.unsupported_count;
      continue;
    }
    struct stat info {};
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      ++scan.skipped_count;
      continue;
    }
    ++scan.supported_count;
    ScanEntry candidate;
    candidate.key = formats::ascii_lower(name);
    candidate.raw_path = join_path(path, name);
    if (kept.size() == kMaxScanFiles && !scan_order(candidate, kept.top())) {
      continue;
    }
    candidate.file.path = formats::to_utf8_lossy(candidate.raw_path);
    candidate.file.file_name = formats::to_utf8_lossy(name);
    candidate.file.extension = formats::ascii_lower(formats::extension_as_written(name));
    candidate.file.file_size_bytes = static_cast<std::uint64_t>(info.st_size);
    kept.push(std::move(candidate));
    if (kept.size() > kMaxScanFiles) {
      kept.pop();
    }
  }
  scan.truncated = scan.supported_count > kMaxScanFiles;
  std::vector<ScanEntry> sorted;
  sorted.reserve(kept.size());
  while (!kept.empty()) {
    sorted.push_back(std::move(const_cast<ScanEntry&>(kept.top())));
    kept.pop();
  }
  std::reverse(sorted.begin(), sorted.end());
  scan.files.reserve(sorted.size());
  for (ScanEntry& entry : sorted) {
    scan.files.push_back(std::move(entry.file));
  }
  return scan;
}

}  // namespace quenbar::commands::audio

namespace quenbar::commands {

void register_audio_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("inspect_audio_file", Mode::Sync, [](const Args& args, AppHandle&) {
    return audio::inspect_audio_file(args.path("path"));
  });
  table.add(
      "analyze_audio_file", Mode::Async,
      [](const Args& args, AppHandle& app) {
        const auto job_id = args.required<std::string>("jobId");
        const auto path = args.path("path");
        return audio::run_task(audio::kAnalysisTaskFailure,
                               [&] { return audio::analyze_audio_file(app, job_id, path); });
      },
      std::string(audio::kAnalysisTaskFailure));
  table.add("cancel_audio_analysis", Mode::Sync, [](const Args& args, AppHandle& app) {
    return json::Value(
        audio::cancel_audio_analysis(app.jobs(), args.required<std::string>("jobId")));
  });
  table.add(
      "scan_audio_folder", Mode::Async,
      [](const Args& args, AppHandle&) {
        const auto path = args.path("path");
        return audio::run_task(audio::kFolderScanTaskFailure,
                               [&] { return json::write(audio::scan_audio_folder_path(path)); });
      },
      std::string(audio::kFolderScanTaskFailure));
}

}  // namespace quenbar::commands
