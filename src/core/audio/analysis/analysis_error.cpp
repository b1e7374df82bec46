#include "core/audio/analysis/analysis_error.hpp"

#include "core/audio/formats/failure_text.hpp"

namespace quenbar::audio::analysis {
namespace {

std::string display_text(AnalysisErrorKind kind, const std::string& detail) {
  if (kind == AnalysisErrorKind::Cancelled) {
    return "Audio analysis was cancelled.";
  }
  // The other kinds follow the shared order, one step later.
  const auto shared = static_cast<formats::FailureKind>(static_cast<int>(kind) - 1);
  return formats::failure_text(shared, detail, "Audio analysis I/O error");
}

}  // namespace

AnalysisError::AnalysisError(Kind kind, std::string detail)
    : KindedError(kind, detail, display_text(kind, detail)) {}

}  // namespace quenbar::audio::analysis
