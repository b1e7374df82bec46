/*
 * Implements the audio commands and binds them to their names in the command table. Inspection and
 * cancelling run as Sync commands, while analysis and the folder scan are Async and go through
 * run_task, which shapes their failures. An analysis and its cancel request meet in the job
 * registry through a shared job id. The folder scan keeps a bounded heap while entries arrive,
 * then unloads it into a sorted list.
 */
#include "core/commands/audio.hpp"

#include <algorithm>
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

// Adds a slash only where one is needed: "/" and "a.wav" give "/a.wav". An empty folder gives the
// bare name, which a leading slash would turn into a path from the root.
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

// The raw path breaks ties so that the order does not depend on the listing: "A.wav" and "a.wav"
// share a key, and "A.wav" comes first because its byte is smaller.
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

// The job is registered before the analysis starts, so a cancel request with the same id can reach
// the flag passed to it. The callbacks capture locals by reference, which holds because the
// analysis runs within this call.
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

BatchFolderScan scan_audio_folder_path(const std::string& path, storage::FileSystem& files) {
  using Kind = storage::FileSystem::EntryKind;
  storage::FileSystem::Status folder_info;
  // An embedded NUL would cut the path short wherever it is used as a C string, and so could name
  // another folder. The checks run in this order because folder_info is meaningful only once
  // status has succeeded.
  if (path.find('\0') != std::string::npos || files.status(path, folder_info) ||
      !folder_info.directory) {
    throw dispatch::CommandError(dispatch::ErrorKind::FolderUnavailable,
                                 "The selected path is not an available folder.");
  }

  BatchFolderScan scan;
  scan.folder_path = path;
  // The first entries in sorted order, whatever order the listing gives; the largest on top.
  std::priority_queue<ScanEntry, std::vector<ScanEntry>, decltype(&scan_order)> kept(&scan_order);
  const auto visit = [&](std::string_view name, Kind kind) {
    if (kind == Kind::Unknown) {
      ++scan.skipped_count;
      return;
    }
    // Entries of a known kind that are not regular files, such as subfolders, are passed over
    // without raising a count.
    if (kind != Kind::RegularFile) {
      return;
    }
    if (!formats::audio_format_from_extension(name)) {
      ++scan.unsupported_count;
      return;
    }
    ScanEntry candidate;
    candidate.raw_path = join_path(path, name);
    storage::FileSystem::Status info;
    // Comes before the supported count, so a file whose status cannot be read counts as skipped
    // and not as supported too.
    if (files.symlink_status(candidate.raw_path, info)) {
      ++scan.skipped_count;
      return;
    }
    ++scan.supported_count;
    candidate.key = formats::ascii_lower(name);
    // With the heap full, a candidate that does not sort before the largest kept entry cannot be
    // among the first kMaxScanFiles. It has been counted by now, and leaving here spares the text
    // conversions.
    if (kept.size() == kMaxScanFiles && !scan_order(candidate, kept.top())) {
      return;
    }
    // The lossy conversion can change a name that is not valid UTF-8, so file access and sorting
    // use the raw path instead.
    candidate.file.path = formats::to_utf8_lossy(candidate.raw_path);
    candidate.file.file_name = formats::to_utf8_lossy(name);
    candidate.file.extension = formats::ascii_lower(formats::extension_as_written(name));
    candidate.file.file_size_bytes = info.identity.size;
    kept.push(std::move(candidate));
    // The heap briefly holds one entry too many: with 500 kept and "m.wav" on top, adding "b.wav"
    // makes 501 and the pop drops "m.wav".
    if (kept.size() > kMaxScanFiles) {
      kept.pop();
    }
  };
  bool incomplete = false;
  // An error returned here discards the whole scan, whereas an incomplete listing keeps the
  // entries already found.
  if (const std::error_code error = files.visit_directory(path, visit, incomplete)) {
    throw dispatch::CommandError(
        dispatch::ErrorKind::FolderUnavailable,
        "Unable to read the selected folder: " + formats::system_error_text(error.value()));
  }
  if (incomplete) {
    ++scan.skipped_count;  // the listing itself failed; nothing more can be read
  }
  // The count includes files the heap turned away: 620 supported files give 500 entries and true,
  // exactly 500 give false.
  scan.truncated = scan.supported_count > kMaxScanFiles;
  std::vector<ScanEntry> sorted;
  sorted.reserve(kept.size());
  while (!kept.empty()) {
    // top() returns a const reference, so the cast is what lets the strings be moved out instead
    // of copied.
    sorted.push_back(std::move(const_cast<ScanEntry&>(kept.top())));
    kept.pop();
  }
  // The heap gives up its largest entry first, so the list is in descending order until this step.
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
        // The arguments are read before run_task, so a failure to read them does not pass through
        // its handling.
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
      [](const Args& args, AppHandle& app) {
        const auto path = args.path("path");
        return audio::run_task(audio::kFolderScanTaskFailure, [&] {
          return json::write(audio::scan_audio_folder_path(path, app.files()));
        });
      },
      std::string(audio::kFolderScanTaskFailure));
}

}  // namespace quenbar::commands
