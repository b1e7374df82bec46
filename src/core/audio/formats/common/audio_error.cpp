/*
 * Builds the user-visible text of a failure from the shared constants in reader_texts and stores
 * it in the exception. AudioError keeps family, kind and raw detail beside the finished message,
 * so callers can examine the parts without parsing the text.
 */
#include "core/audio/formats/common/audio_error.hpp"

#include "core/audio/formats/common/audio_format.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/json/error.hpp"

namespace quenbar::audio::formats {
namespace {

std::string_view io_prefix(ReaderFamily family) {
  switch (family) {
    case ReaderFamily::Inspection:
      return texts::kInspectionIo;
    case ReaderFamily::Decoding:
      return texts::kDecodingIo;
    case ReaderFamily::Analysis:
      return texts::kAnalysisIo;
  }
  // A value outside the enumerators gets the inspection prefix.
  return texts::kInspectionIo;
}

}  // namespace

std::string cancelled_text() {
  return texts::kAnalysisCancelled;
}

std::string failure_text(ReaderFamily family, FailureKind kind, std::string_view detail) {
  // An owned string, so that it can be joined to the constants with operator+.
  const std::string d(detail);
  switch (kind) {
    case FailureKind::Cancelled:
      return cancelled_text();
    case FailureKind::EmptyPath:
      return texts::kEmptyPath;
    case FailureKind::UnsupportedExtension:
      return unsupported_extension_text(detail);
    case FailureKind::FileUnavailable:
      // No separator is inserted here or in the next three cases, so the constant itself has to
      // end with one. The Io case differs: it adds ": " itself.
      return texts::kFileUnavailable + d;
    case FailureKind::NotAFile:
      return texts::kNotAFile + d;
    case FailureKind::Corrupted:
      return texts::kCorrupted + d;
    case FailureKind::Unsupported:
      return texts::kUnsupported + d;
    case FailureKind::Io:
      return std::string(io_prefix(family)) + ": " + d;
  }
  return d;
}

// detail is copied into the message while the base is built and moved into detail_ afterwards; the
// base always comes first, whatever the list order.
AudioError::AudioError(ReaderFamily family, Kind kind, std::string detail)
    : std::runtime_error(json::error_text(failure_text(family, kind, detail))),
      family_(family),
      kind_(kind),
      detail_(std::move(detail)) {}

}  // namespace quenbar::audio::formats
