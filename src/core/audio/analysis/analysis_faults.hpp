#pragma once

#include <utility>

#include "core/audio/analysis/analysis_error.hpp"
#include "core/audio/formats/failure_text.hpp"
#include "core/audio/formats/read_fault.hpp"
#include "core/audio/mp3/mp3_audio.hpp"

namespace quenbar::audio::analysis {

// Runs a reader, wording its read and MP3 faults as the analysis's errors.
template <class Fn>
auto with_analysis_faults(Fn&& fn) {
  using Kind = AnalysisError::Kind;
  try {
    return std::forward<Fn>(fn)();
  } catch (const formats::ReadFault& fault) {
    switch (fault.kind()) {
      case formats::ReadFault::Kind::Cancelled:
        throw AnalysisError(Kind::Cancelled, {});
      case formats::ReadFault::Kind::Unsupported:
        throw AnalysisError(Kind::Unsupported, fault.message());
      case formats::ReadFault::Kind::Io:
        throw AnalysisError(Kind::Io, fault.message());
      case formats::ReadFault::Kind::NotAFile:
        throw AnalysisError(Kind::NotAFile, fault.message());
      case formats::ReadFault::Kind::Corrupted:
        break;
    }
    throw AnalysisError(Kind::Corrupted, fault.message());
  } catch (const mp3::Mp3DecodeError& error) {
    switch (error.kind()) {
      case mp3::Mp3DecodeError::Kind::Cancelled:
        throw AnalysisError(Kind::Cancelled, {});
      case mp3::Mp3DecodeError::Kind::Unsupported:
        throw AnalysisError(Kind::Unsupported, error.message());
      case mp3::Mp3DecodeError::Kind::Io:
        throw AnalysisError(Kind::Io, error.message());
      case mp3::Mp3DecodeError::Kind::NotAFile:
        throw AnalysisError(Kind::NotAFile, error.message());
      case mp3::Mp3DecodeError::Kind::Corrupted:
        break;
    }
    throw AnalysisError(Kind::Corrupted, error.message());
  }
}

}  // namespace quenbar::audio::analysis
