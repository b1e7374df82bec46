/*
 * Names issue kinds and severities through the header's JSON tables and derives a severity from a
 * kind.
 */
#include "core/audio/problem_map/audio_issue_marker.hpp"

namespace quenbar::audio::problem_map {

std::string_view to_string(AudioIssueKind kind) {
  return json::variant_name(kind, kIssueKinds);
}

std::string_view to_string(AudioIssueSeverity severity) {
  return json::variant_name(severity, kIssueSeverities);
}

// A new kind counts as Info unless it is added to this condition.
AudioIssueSeverity severity_of(AudioIssueKind kind) {
  return kind == AudioIssueKind::SampleClipping || kind == AudioIssueKind::PhaseRisk
             ? AudioIssueSeverity::Warning
             : AudioIssueSeverity::Info;
}

}  // namespace quenbar::audio::problem_map
