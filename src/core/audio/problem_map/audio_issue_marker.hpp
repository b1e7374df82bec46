#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json/value.hpp"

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

json::Value to_json(AudioIssueKind kind);
json::Value to_json(AudioIssueSeverity severity);
json::Value to_json(const AudioIssueMarker& marker);

// Throws json::Error with the reader's text; the enumerations match exactly,
// letter case included.
void from_json(const json::Value& json, AudioIssueKind& out);
void from_json(const json::Value& json, AudioIssueSeverity& out);
void from_json(const json::Value& json, AudioIssueMarker& out);

}  // namespace quenbar::audio::problem_map
