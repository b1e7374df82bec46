#pragma once

#include <array>
#include <exception>
#include <string_view>

namespace quenbar::dispatch {

// What kind of failure a command answered, beside its text: the page chooses its own message by
// the kind, so rewording a text never changes what the page says. The names are a contract
// with ui/src/i18n/commandError.ts; add one on both sides together.
enum class ErrorKind {
  UnknownCommand,
  NotPermitted,
  InvalidArguments,
  NulCharacter,
  InvalidInput,
  TaskFailed,
  PathEmpty,
  PathNotAbsolute,
  PathNotAFile,
  FileUnavailable,
  FolderUnavailable,
  AnalysisCancelled,
  AnalysisBusy,
  UnsupportedAudioExtension,
  AudioCorrupted,
  AudioUnsupported,
  WavExtensible,
  AudioIo,
  SpectrumSilent,
  SpectrumInvalidAudio,
  OutputDeviceUnavailable,
  OutputDeviceFailed,
  // The player's stream stopped asking for audio: its sound server or device went away. Only
  // the player's recorded last error carries it.
  OutputStreamLost,
  PlaybackFailed,
  StorageIo,
  StorageJson,
  StorageSchemaNewer,
  RecordNotFound,
  FieldEmpty,
  TextTooLong,
  LimitReached,
  DuplicateReference,
  InvalidRecord,
  ReferenceFileInvalid,
  ReportInAppData,
  ReportWriteFailed,
  ReportReadFailed,
  InvalidFileName,
  FileNameTooLong,
  SameFileName,
  FileConflict,
  RenameFailed,
  LaunchFailed,
  FileManagerFailed,
  Dialog,
};

inline constexpr std::size_t kErrorKindCount = static_cast<std::size_t>(ErrorKind::Dialog) + 1;

// The kind's name on the wire ("storage-json").
std::string_view error_kind_name(ErrorKind kind);

// Every kind, in declaration order.
const std::array<ErrorKind, kErrorKindCount>& all_error_kinds();

// The kind of an error a command raised: a CommandError's own, or the one its typed error
// (storage, audio reading, spectrum, playback, job registry) stands for; TaskFailed for any
// other exception.
ErrorKind error_kind_of(const std::exception& error);

}  // namespace quenbar::dispatch
