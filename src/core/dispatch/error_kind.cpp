/*
 * Turns a caught exception into the ErrorKind the page acts on, and a kind into its wire name.
 * error_kind_of finds the exception's dynamic type and passes its own kind to the matching switch,
 * which folds the finer kinds of storage, audio, spectrum and playback into the shared
 * enumeration. Names come from a table indexed by the enumerator's value, so table and enumeration
 * must keep the same order, which is checked at compile time. What nothing here recognises ends as
 * TaskFailed.
 */
#include "core/dispatch/error_kind.hpp"

#include <cstddef>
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

// Several storage kinds may share one answer, so the page cannot tell them apart by kind; the
// difference remains only in the error's text.
ErrorKind storage_kind(storage::StorageError::Kind kind) {
  using Kind = storage::StorageError::Kind;
  // There is no default label, so a compiler that checks switches can report an enumerator left
  // out here. A value matching no case leaves the switch and becomes TaskFailed.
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
    // Limits on different things give one kind: too many tags and a full reference library both
    // answer LimitReached.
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

// Takes the whole error and not just its kind, because Unsupported is split further by the detail
// text.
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
      // The format code is not read from the error as a number, so the detail is compared with the
      // text the same builder gives for 0xFFFE. The match is exact: a detail worded elsewhere, or
      // with anything added, falls back to AudioUnsupported. Whoever raises this error must keep
      // using that builder.
      return error.detail() ==
                     audio::formats::texts::wav_format_code_unsupported(kWavExtensibleCode)
                 ? ErrorKind::WavExtensible
                 : ErrorKind::AudioUnsupported;
    case Kind::Io:
      return ErrorKind::AudioIo;
  }
  return ErrorKind::TaskFailed;
}

// Cancelling here gives the same AnalysisCancelled as cancelling an audio read, so the page
// handles both alike.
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

// OutputStreamLost is never produced here; a failure of the device maps to one of the two
// OutputDevice kinds.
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

// Casting indexes to enumerators works only while the values run from 0 without gaps and Dialog
// stays last, since kErrorKindCount is derived from it. A kind added after Dialog would be left
// out.
constexpr std::array<ErrorKind, kErrorKindCount> make_all_kinds() {
  std::array<ErrorKind, kErrorKindCount> kinds{};
  for (std::size_t i = 0; i < kErrorKindCount; ++i) {
    kinds[i] = static_cast<ErrorKind>(i);
  }
  return kinds;
}

struct KindName {
  ErrorKind kind;
  std::string_view name;
};

// In the order of the enumeration, which the check below holds it to.
constexpr std::array<KindName, kErrorKindCount> kKindNames{{
    {ErrorKind::UnknownCommand, "unknown-command"},
    {ErrorKind::NotPermitted, "not-permitted"},
    {ErrorKind::InvalidArguments, "invalid-arguments"},
    {ErrorKind::NulCharacter, "nul-character"},
    {ErrorKind::InvalidInput, "invalid-input"},
    {ErrorKind::TaskFailed, "task-failed"},
    {ErrorKind::PathEmpty, "path-empty"},
    {ErrorKind::PathNotAbsolute, "path-not-absolute"},
    {ErrorKind::PathNotAFile, "path-not-a-file"},
    {ErrorKind::FileUnavailable, "file-unavailable"},
    {ErrorKind::FolderUnavailable, "folder-unavailable"},
    {ErrorKind::AnalysisCancelled, "analysis-cancelled"},
    {ErrorKind::AnalysisBusy, "analysis-busy"},
    {ErrorKind::UnsupportedAudioExtension, "unsupported-audio-extension"},
    {ErrorKind::AudioCorrupted, "audio-corrupted"},
    {ErrorKind::AudioUnsupported, "audio-unsupported"},
    {ErrorKind::WavExtensible, "wav-extensible"},
    {ErrorKind::AudioIo, "audio-io"},
    {ErrorKind::SpectrumSilent, "spectrum-silent"},
    {ErrorKind::SpectrumInvalidAudio, "spectrum-invalid-audio"},
    {ErrorKind::OutputDeviceUnavailable, "output-device-unavailable"},
    {ErrorKind::OutputDeviceFailed, "output-device-failed"},
    {ErrorKind::OutputStreamLost, "output-stream-lost"},
    {ErrorKind::PlaybackFailed, "playback-failed"},
    {ErrorKind::StorageIo, "storage-io"},
    {ErrorKind::StorageJson, "storage-json"},
    {ErrorKind::StorageSchemaNewer, "storage-schema-newer"},
    {ErrorKind::RecordNotFound, "record-not-found"},
    {ErrorKind::FieldEmpty, "field-empty"},
    {ErrorKind::TextTooLong, "text-too-long"},
    {ErrorKind::LimitReached, "limit-reached"},
    {ErrorKind::DuplicateReference, "duplicate-reference"},
    {ErrorKind::InvalidRecord, "invalid-record"},
    {ErrorKind::ReferenceFileInvalid, "reference-file-invalid"},
    {ErrorKind::ReportInAppData, "report-in-app-data"},
    {ErrorKind::ReportWriteFailed, "report-write-failed"},
    {ErrorKind::ReportReadFailed, "report-read-failed"},
    {ErrorKind::InvalidFileName, "invalid-file-name"},
    {ErrorKind::FileNameTooLong, "file-name-too-long"},
    {ErrorKind::SameFileName, "same-file-name"},
    {ErrorKind::FileConflict, "file-conflict"},
    {ErrorKind::RenameFailed, "rename-failed"},
    {ErrorKind::LaunchFailed, "launch-failed"},
    {ErrorKind::FileManagerFailed, "file-manager-failed"},
    {ErrorKind::Dialog, "dialog"},
}};

// Also catches a missing row: the array's unfilled last slot is zeroed, so it holds UnknownCommand
// (0) where index 44 expects Dialog. It compares kinds only, so an empty or repeated name would
// pass.
consteval bool names_follow_the_enumeration() {
  for (std::size_t i = 0; i < kErrorKindCount; ++i) {
    if (kKindNames[i].kind != static_cast<ErrorKind>(i)) {
      return false;
    }
  }
  return true;
}
static_assert(names_follow_the_enumeration(), "one name a kind, in the enumeration's order");

}  // namespace

// The value is the index: StorageJson is 25 and picks row 25, "storage-json". A value outside the
// enumeration gets the name of TaskFailed, and a negative one becomes a huge index that the same
// bound stops.
std::string_view error_kind_name(ErrorKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < kErrorKindCount ? kKindNames[index].name : "task-failed";
}

const std::array<ErrorKind, kErrorKindCount>& all_error_kinds() {
  // Static storage keeps the returned reference valid for the whole program.
  static constexpr std::array<ErrorKind, kErrorKindCount> kinds = make_all_kinds();
  return kinds;
}

// dynamic_cast also matches derived types, so an ArgumentError answers with the kind it was built
// with. Dispatcher::run catches CommandError and std::system_error before it calls this, so from
// there only other runtime errors arrive.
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
  // The registry's error is not examined further: whatever its reason, the answer is AnalysisBusy.
  if (dynamic_cast<const audio::jobs::JobRegistryError*>(&error) != nullptr) {
    return ErrorKind::AnalysisBusy;
  }
  return ErrorKind::TaskFailed;
}

}  // namespace quenbar::dispatch
