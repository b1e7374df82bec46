#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json/record.hpp"

namespace quenbar::audio::problem_map {

// Declaration order is the order of the JSON strings in error messages.
enum class AudioIssueKind : std::uint8_t {
  SampleClipping,
  PhaseRisk,
  DcOffset,
  ChannelImbalance,
  LeadingSilence,
  TrailingSilence,
  AbruptStart,
  AbruptEnd,
};

// Warnings rank before infos when markers compete for the limited places.
enum class AudioIssueSeverity : std::uint8_t {
  Warning,
  Info,
};

std::string_view to_string(AudioIssueKind kind);
std::string_view to_string(AudioIssueSeverity severity);

// Clipping and phase risk are warnings; every other kind is information.
AudioIssueSeverity severity_of(AudioIssueKind kind);

struct AudioIssueMarker {
  AudioIssueKind kind = AudioIssueKind::SampleClipping;
  AudioIssueSeverity severity = AudioIssueSeverity::Warning;
  double start_seconds = 0.0;
  double end_seconds = 0.0;
  // Always set by the problem map; null only in records read back from storage.
  std::optional<double> value;
  std::optional<double> threshold;

  bool operator==(const AudioIssueMarker&) const = default;
};

// Read back exactly, letter case included.
inline constexpr json::Variant<AudioIssueKind> kIssueKinds[] = {
    {"sampleClipping", AudioIssueKind::SampleClipping},
    {"phaseRisk", AudioIssueKind::PhaseRisk},
    {"dcOffset", AudioIssueKind::DcOffset},
    {"channelImbalance", AudioIssueKind::ChannelImbalance},
    {"leadingSilence", AudioIssueKind::LeadingSilence},
    {"trailingSilence", AudioIssueKind::TrailingSilence},
    {"abruptStart", AudioIssueKind::AbruptStart},
    {"abruptEnd", AudioIssueKind::AbruptEnd},
};
constexpr const auto& json_variants(json::Tag<AudioIssueKind>) {
  return kIssueKinds;
}

inline constexpr json::Variant<AudioIssueSeverity> kIssueSeverities[] = {
    {"warning", AudioIssueSeverity::Warning},
    {"info", AudioIssueSeverity::Info},
};
constexpr const auto& json_variants(json::Tag<AudioIssueSeverity>) {
  return kIssueSeverities;
}

inline auto json_record(json::Tag<AudioIssueMarker>) {
  using M = AudioIssueMarker;
  return json::record(
      "AudioIssueMarker", json::required("kind", &M::kind),
      json::required("severity", &M::severity), json::required("startSeconds", &M::start_seconds),
      json::required("endSeconds", &M::end_seconds), json::optional("value", &M::value),
      json::optional("threshold", &M::threshold));
}

}  // namespace quenbar::audio::problem_map
