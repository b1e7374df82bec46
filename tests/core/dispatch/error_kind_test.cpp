/*
 * Checks how exceptions are sorted into ErrorKind values and how those values are named. The tests
 * pass errors from the audio, storage, spectrum, playback and job code through error_kind_of and
 * compare the resulting names. The names themselves must be distinct and keep to one small
 * alphabet.
 */
#include "core/dispatch/error_kind.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/audio/formats/common/audio_error.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/jobs/analysis_job_registry.hpp"
#include "core/audio/playback/playback_error.hpp"
#include "core/audio/spectrum/spectrum_error.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::dispatch {
namespace {

using audio::formats::FailureKind;
using audio::formats::ReaderFamily;

// Takes the base class, so the static type is gone by the time error_kind_of is called and the
// kind has to come from the object's dynamic type.
std::string_view kind_name_of(const std::exception& error) {
  return error_kind_name(error_kind_of(error));
}

TEST(ErrorKind, NamesAreDistinctLowerCaseWords) {
  std::set<std::string_view> names;
  for (const ErrorKind kind : all_error_kinds()) {
    const std::string_view name = error_kind_name(kind);
    EXPECT_TRUE(names.insert(name).second) << name;
    // Needed beside the alphabet check, which an empty name would pass because find_first_not_of
    // finds nothing in it.
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos)
        << name;
  }
}

TEST(ErrorKind, TypedErrorsKeepTheirKindWhateverTheirText) {
  // This error and the next share family and FailureKind and differ only in the format code given
  // to the text, 0xFFFE against 2, yet only this one is named wav-extensible.
  const audio::formats::AudioError extensible(
      ReaderFamily::Inspection, FailureKind::Unsupported,
      audio::formats::texts::wav_format_code_unsupported(0xFFFE));
  const audio::formats::AudioError other_code(
      ReaderFamily::Inspection, FailureKind::Unsupported,
      audio::formats::texts::wav_format_code_unsupported(2));
  // A detail that merely mentions another failure's words does not change the kind.
  const audio::formats::AudioError corrupted(ReaderFamily::Decoding, FailureKind::Corrupted,
                                             "storage dialog cancelled");
  const audio::formats::AudioError cancelled(ReaderFamily::Analysis, FailureKind::Cancelled, {});
  const audio::formats::AudioError io(ReaderFamily::Analysis, FailureKind::Io, "Permission denied");

  EXPECT_EQ(kind_name_of(extensible), "wav-extensible");
  EXPECT_EQ(kind_name_of(other_code), "audio-unsupported");
  EXPECT_EQ(kind_name_of(corrupted), "audio-corrupted");
  EXPECT_EQ(kind_name_of(cancelled), "analysis-cancelled");
  EXPECT_EQ(kind_name_of(io), "audio-io");

  EXPECT_EQ(kind_name_of(storage::StorageError::json("bad")), "storage-json");
  EXPECT_EQ(kind_name_of(storage::StorageError::io(std::string_view("full"))), "storage-io");
  EXPECT_EQ(kind_name_of(storage::StorageError::unsupported_schema_version(99)),
            "storage-schema-newer");
  // An id that happens to read "storage" does not move the error to one of the storage kinds.
  EXPECT_EQ(kind_name_of(storage::StorageError::project_not_found("storage")), "record-not-found");
  EXPECT_EQ(kind_name_of(storage::StorageError::file_unavailable("/a.wav")), "file-unavailable");
  EXPECT_EQ(kind_name_of(storage::StorageError::empty_path()), "path-empty");

  EXPECT_EQ(
      kind_name_of(audio::spectrum::SpectrumError(audio::spectrum::SpectrumErrorKind::Silent)),
      "spectrum-silent");
  EXPECT_EQ(kind_name_of(audio::playback::PlaybackError(
                audio::playback::PlaybackError::Kind::NoOutputDevice, "none")),
            "output-device-unavailable");
  EXPECT_EQ(kind_name_of(audio::jobs::JobRegistryError("busy")), "analysis-busy");
  EXPECT_EQ(kind_name_of(CommandError(ErrorKind::FileConflict, "exists")), "file-conflict");
  // A plain runtime_error worded like a storage failure stays task-failed: the words alone give it
  // no kind.
  EXPECT_EQ(kind_name_of(std::runtime_error("Storage I/O error: disk")), "task-failed");
}

}  // namespace
}  // namespace quenbar::dispatch
