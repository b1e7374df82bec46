#include "core/audio/problem_map/audio_issue_marker.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::problem_map {

namespace {

constexpr json::Variant<AudioIssueKind> kKinds[] = {
    {"sampleClipping", AudioIssueKind::SampleClipping},
    {"phaseRisk", AudioIssueKind::PhaseRisk},
    {"dcOffset", AudioIssueKind::DcOffset},
    {"channelImbalance", AudioIssueKind::ChannelImbalance},
    {"leadingSilence", AudioIssueKind::LeadingSilence},
    {"trailingSilence", AudioIssueKind::TrailingSilence},
    {"abruptStart", AudioIssueKind::AbruptStart},
    {"abruptEnd", AudioIssueKind::AbruptEnd},
};

constexpr json::Variant<AudioIssueSeverity> kSeverities[] = {
    {"warning", AudioIssueSeverity::Warning},
    {"info", AudioIssueSeverity::Info},
};

}  // namespace

std::string_view to_string(AudioIssueKind kind) {
  return json::variant_name(kind, kKinds);
}

std::string_view to_string(AudioIssueSeverity severity) {
  return json::variant_name(severity, kSeverities);
}

AudioIssueSeverity severity_of(AudioIssueKind kind) {
  return kind == AudioIssueKind::SampleClipping || kind == AudioIssueKind::PhaseRisk
             ? AudioIssueSeverity::Warning
             : AudioIssueSeverity::Info;
}

json::Value to_json(AudioIssueKind kind) {
  return json::write_variant(kind, kKinds);
}

json::Value to_json(AudioIssueSeverity severity) {
  return json::write_variant(severity, kSeverities);
}

json::Value to_json(const AudioIssueMarker& marker) {
  json::Value out = json::Value::object();
  out.set("kind", to_json(marker.kind));
  out.set("severity", to_json(marker.severity));
  out.set("startSeconds", marker.start_seconds);
  out.set("endSeconds", marker.end_seconds);
  out.set("value", json::write(marker.value));
  out.set("threshold", json::write(marker.threshold));
  return out;
}

void from_json(const json::Value& json, AudioIssueKind& out) {
  out = json::read_variant(json, kKinds);
}

void from_json(const json::Value& json, AudioIssueSeverity& out) {
  out = json::read_variant(json, kSeverities);
}

void from_json(const json::Value& json, AudioIssueMarker& out) {
  json::ObjectReader reader(json, "AudioIssueMarker");
  reader.required("kind", out.kind)
      .required("severity", out.severity)
      .required("startSeconds", out.start_seconds)
      .required("endSeconds", out.end_seconds)
      .optional("value", out.value)
      .optional("threshold", out.threshold);
  reader.finish();
}

}  // namespace quenbar::audio::problem_map
