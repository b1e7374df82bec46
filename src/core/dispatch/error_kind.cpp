#include "core/dispatch/error_kind.hpp"

#include <cstdint>

#include "core/audio/formats/common/audio_error.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/jobs/analysis_job_registry.hpp"
#include "core/audio/playback/playback_error.hpp"
#include "core/audio/spectrum/spectrum_error.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::dispatch {
namespace {

// WAVE_FORMAT_EXTENSIBLE: refused like any other format code, but the page can say how to
// export a file it reads.
constexpr std::uint16_t kWavExtensibleCode = 0xFFFE;

ErrorKind storage_kind(storage::StorageError::Kind kind) {
  using Kind = storage::StorageError::Kind;
  switch (kind) {
    case Kind::EmptyPath:
      return ErrorKind::PathEmpty;
    case Kind::EmptyField:
      return ErrorKind::FieldEmpty;
    case Kind::ProjectNotFound:
    case Kind::VersionNotFound:
    case Kind::HistoryEntryNotFound:
    case Kind::LinkedFileNotFound:
    case Kind::ChecklistItemNotFound:
    case Kind::ReferenceNotFound:
      return ErrorKind::RecordNotFound;
    case Kind::DuplicateReferencePath:
      return ErrorKind::DuplicateReference;
    case Kind::TooManyCustomItems:
    case Kind::ReferenceLibraryFull:
    case Kind::TooManyTags:
    case Kind::TooManyProjects:
    case Kind::TooManyVersions:
    case Kind::TooManyLinkedFiles:
      return ErrorKind::LimitReached;
    case Kind::InvalidCreativeBrief:
    case Kind::InvalidProductionProfile:
    case Kind::InvalidProductionPlan:
    case Kind::InvalidEarTrainingProgress:
      return ErrorKind::InvalidRecord;
    case Kind::UnsupportedSchemaVersion:
      return ErrorKind::StorageSchemaNewer;
    case Kind::TextTooLong:
      return ErrorKind::TextTooLong;
    case Kind::FileUnavailable:
      return ErrorKind::FileUnavailable;
    case Kind::Io:
      return ErrorKind::StorageIo;
    case Kind::Json:
      return ErrorKind::StorageJson;
  }
  return ErrorKind::TaskFailed;
}

ErrorKind audio_kind(const audio::formats::AudioError& error) {
  using Kind = audio::formats::FailureKind;
  switch (error.kind()) {
    case Kind::Cancelled:
      return ErrorKind::AnalysisCancelled;
    case Kind::EmptyPath:
      return ErrorKind::PathEmpty;
    case Kind::UnsupportedExtension:
      return ErrorKind::UnsupportedAudioExtension;
    case Kind::FileUnavailable:
      return ErrorKind::FileUnavailable;
    case Kind::NotAFile:
      return ErrorKind::PathNotAFile;
    case Kind::Corrupted:
      return ErrorKind::AudioCorrupted;
    case Kind::Unsupported:
      return error.detail() ==
                     audio::formats::texts::wav_format_code_unsupported(kWavExtensibleCode)
                 ? ErrorKind::WavExtensible
                 : ErrorKind::AudioUnsupported;
    case Kind::Io:
      return ErrorKind::AudioIo;
  }
  return ErrorKind::TaskFailed;
}

ErrorKind spectrum_kind(audio::spectrum::SpectrumErrorKind kind) {
  using Kind = audio::spectrum::SpectrumErrorKind;
  switch (kind) {
    case Kind::Cancelled:
      return ErrorKind::AnalysisCancelled;
    case Kind::InvalidAudio:
      return ErrorKind::SpectrumInvalidAudio;
    case Kind::Silent:
      return ErrorKind::SpectrumSilent;
  }
  return ErrorKind::TaskFailed;
}

ErrorKind playback_kind(audio::playback::PlaybackError::Kind kind) {
  using Kind = audio::playback::PlaybackError::Kind;
  switch (kind) {
    case Kind::NoOutputDevice:
      return ErrorKind::OutputDeviceUnavailable;
    case Kind::OutputDevice:
      return ErrorKind::OutputDeviceFailed;
    case Kind::Internal:
      return ErrorKind::PlaybackFailed;
  }
  return ErrorKind::TaskFailed;
}

constexpr std::array<ErrorKind, kErrorKindCount> make_all_kinds() {
  std::array<ErrorKind, kErrorKindCount> kinds{};
  for (std::size_t i = 0; i < kErrorKindCount; ++i) {
    kinds[i] = static_cast<ErrorKind>(i);
  }
  return kinds;
}

}  // namespace

std::string_view error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::UnknownCommand:
      return "unknown-command";
    case ErrorKind::NotPermitted:
      return "not-permitted";
    case ErrorKind::InvalidArguments:
      return "invalid-arguments";
    case ErrorKind::NulCharacter:
      return "nul-character";
    case ErrorKind::InvalidInput:
      return "invalid-input";
    case ErrorKind::TaskFailed:
      return "task-failed";
    case ErrorKind::PathEmpty:
      return "path-empty";
    case ErrorKind::PathNotAbsolute:
      return "path-not-absolute";
    case ErrorKind::PathNotAFile:
      return "path-not-a-file";
    case ErrorKind::FileUnavailable:
      return "file-unavailable";
    case ErrorKind::FolderUnavailable:
      return "folder-unavailable";
    case ErrorKind::AnalysisCancelled:
      return "analysis-cancelled";
    case ErrorKind::AnalysisBusy:
      return "analysis-busy";
    case ErrorKind::UnsupportedAudioExtension:
      return "unsupported-audio-extension";
    case ErrorKind::AudioCorrupted:
      return "audio-corrupted";
    case ErrorKind::AudioUnsupported:
      return "audio-unsupported";
    case ErrorKind::WavExtensible:
      return "wav-extensible";
    case ErrorKind::AudioIo:
      return "audio-io";
    case ErrorKind::SpectrumSilent:
      return "spectrum-silent";
    case ErrorKind::SpectrumInvalidAudio:
      return "spectrum-invalid-audio";
    case ErrorKind::OutputDeviceUnavailable:
      return "output-device-unavailable";
    case ErrorKind::OutputDeviceFailed:
      return "output-device-failed";
    case ErrorKind::OutputStreamLost:
      return "output-stream-lost";
    case ErrorKind::PlaybackFailed:
      return "playback-failed";
    case ErrorKind::StorageIo:
      return "storage-io";
    case ErrorKind::StorageJson:
      return "storage-json";
    case ErrorKind::StorageSchemaNewer:
      return "storage-schema-newer";
    case ErrorKind::RecordNotFound:
      return "record-not-found";
    case ErrorKind::FieldEmpty:
      return "field-empty";
    case ErrorKind::TextTooLong:
      return "text-too-long";
    case ErrorKind::LimitReached:
      return "limit-reached";
    case ErrorKind::DuplicateReference:
      return "duplicate-reference";
    case ErrorKind::InvalidRecord:
      return "invalid-record";
    case ErrorKind::ReferenceFileInvalid:
      return "reference-file-invalid";
    case ErrorKind::ReportInAppData:
      return "report-in-app-data";
    case ErrorKind::ReportWriteFailed:
      return "report-write-failed";
    case ErrorKind::ReportReadFailed:
      return "report-read-failed";
    case ErrorKind::InvalidFileName:
      return "invalid-file-name";
    case ErrorKind::FileNameTooLong:
      return "file-name-too-long";
    case ErrorKind::SameFileName:
      return "same-file-name";
    case ErrorKind::FileConflict:
      return "file-conflict";
    case ErrorKind::RenameFailed:
      return "rename-failed";
    case ErrorKind::LaunchFailed:
      return "launch-failed";
    case ErrorKind::FileManagerFailed:
      return "file-manager-failed";
    case ErrorKind::Dialog:
      return "dialog";
  }
  return "task-failed";
}

const std::array<ErrorKind, kErrorKindCount>& all_error_kinds() {
  static constexpr std::array<ErrorKind, kErrorKindCount> kinds = make_all_kinds();
  return kinds;
}

ErrorKind error_kind_of(const std::exception& error) {
  if (const auto* command = dynamic_cast<const CommandError*>(&error)) {
    return command->kind();
  }
  if (const auto* stored = dynamic_cast<const storage::StorageError*>(&error)) {
    return storage_kind(stored->kind());
  }
  if (const auto* audio = dynamic_cast<const audio::formats::AudioError*>(&error)) {
    return audio_kind(*audio);
  }
  if (const auto* spectrum = dynamic_cast<const audio::spectrum::SpectrumError*>(&error)) {
    return spectrum_kind(spectrum->kind());
  }
  if (const auto* playback = dynamic_cast<const audio::playback::PlaybackError*>(&error)) {
    return playback_kind(playback->kind());
  }
  if (dynamic_cast<const audio::jobs::JobRegistryError*>(&error) != nullptr) {
    return ErrorKind::AnalysisBusy;
  }
  return ErrorKind::TaskFailed;
}

}  // namespace quenbar::dispatch
