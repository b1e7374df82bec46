#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/audio/jobs/analysis_job_registry.hpp"
#include "core/json/record.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::dispatch {
class AppHandle;
}

namespace quenbar::commands::audio {

// Payload of the "analysis-progress" and "spectrum-progress" events.
struct AnalysisProgressEvent {
  std::string job_id;
  double progress = 0.0;
};
using SpectrumProgressEvent = AnalysisProgressEvent;

inline auto json_record(json::Tag<AnalysisProgressEvent>) {
  return json::record("AnalysisProgressEvent",
                      json::required("jobId", &AnalysisProgressEvent::job_id),
                      json::required("progress", &AnalysisProgressEvent::progress));
}

// One audio file found by the folder scan.
struct BatchAudioFile {
  std::string path;
  std::string file_name;
  std::string extension;  // lower-cased
  std::uint64_t file_size_bytes = 0;
};

// The supported audio files directly inside one folder, with counts of what was skipped.
struct BatchFolderScan {
  std::string folder_path;
  std::vector<BatchAudioFile> files;  // at most kMaxScanFiles, sorted by name
  std::uint64_t supported_count = 0;
  std::uint64_t unsupported_count = 0;
  std::uint64_t skipped_count = 0;
  bool truncated = false;
};

inline constexpr std::size_t kMaxScanFiles = 500;

inline auto json_record(json::Tag<BatchAudioFile>) {
  return json::record("BatchAudioFile", json::required("path", &BatchAudioFile::path),
                      json::required("fileName", &BatchAudioFile::file_name),
                      json::required("extension", &BatchAudioFile::extension),
                      json::required("fileSizeBytes", &BatchAudioFile::file_size_bytes));
}

inline auto json_record(json::Tag<BatchFolderScan>) {
  using S = BatchFolderScan;
  return json::record("BatchFolderScan", json::required("folderPath", &S::folder_path),
                      json::required("files", &S::files),
                      json::required("supportedCount", &S::supported_count),
                      json::required("unsupportedCount", &S::unsupported_count),
                      json::required("skippedCount", &S::skipped_count),
                      json::required("truncated", &S::truncated));
}

// inspect_audio_file: the file's AudioFileInfo as JSON; throws AudioInspectError.
json::Value inspect_audio_file(const std::string& path);

// analyze_audio_file: registers the job, analyses the file on the calling thread while
// sending "analysis-progress" events, and answers the AudioAnalysisResult as JSON. The job
// is removed however the analysis ends.
json::Value analyze_audio_file(dispatch::AppHandle& app, const std::string& job_id,
                               const std::string& path);

// cancel_audio_analysis: sets the job's cancel flag; false when no such job runs.
bool cancel_audio_analysis(::quenbar::audio::jobs::AnalysisJobRegistry& jobs,
                           const std::string& job_id);

// Lists the supported audio files of a folder (not its subfolders), by extension alone.
// Throws dispatch::CommandError with the scan's texts.
BatchFolderScan scan_audio_folder_path(const std::string& path, storage::FileSystem& files);

// The playback loading path shared by load_playback_slot and load_playback_file: the engine
// decodes and measures the file and answers its state, which is the command's answer. A
// file that cannot be decoded is reported through the engine's state (with the path exactly
// as received), not as a command error. The slot is claimed before decoding, so of two loads
// into one slot the newer one wins.
template <class Engine, class Slot>
auto load_playback_path(Engine& engine, Slot slot, const std::string& path) {
  return engine.load_file(engine.begin_load(slot), path);
}

}  // namespace quenbar::commands::audio
