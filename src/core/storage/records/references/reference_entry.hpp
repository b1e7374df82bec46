#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/decode/audio_file_info.hpp"
#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/record.hpp"

namespace quenbar::storage {

// One track of the reference library. The path is unique within the library; `file` carries the
// entry's own path and file name; `analysis` is the measurement sent with the last add or
// relink.
struct ReferenceEntry {
  std::string id;  // "reference-{now}-{count}"
  std::string path;
  std::string file_name;
  std::string title;
  std::string artist;
  std::vector<std::string> tags;
  std::string comment;
  audio::decode::AudioFileInfo file;
  std::optional<audio::metrics::AudioAnalysisResult> analysis;
  std::uint64_t added_at_ms = 0;
  std::uint64_t updated_at_ms = 0;

  friend bool operator==(const ReferenceEntry&, const ReferenceEntry&) = default;
};

// Every key is required but `analysis`, which reads as none when missing.
inline auto json_record(json::Tag<ReferenceEntry>) {
  using E = ReferenceEntry;
  return json::record("ReferenceEntry", json::required("id", &E::id),
                      json::required("path", &E::path), json::required("fileName", &E::file_name),
                      json::required("title", &E::title), json::required("artist", &E::artist),
                      json::required("tags", &E::tags), json::required("comment", &E::comment),
                      json::required("file", &E::file), json::optional("analysis", &E::analysis),
                      json::required("addedAtMs", &E::added_at_ms),
                      json::required("updatedAtMs", &E::updated_at_ms))
      .no_array_form();
}

// What the page sends to add an entry: raw input, normalised by the storage. Only ever read.
struct NewReferenceEntry {
  std::string path;
  std::string file_name;
  std::string title;
  std::string artist;
  std::vector<std::string> tags;
  std::string comment;
  audio::decode::AudioFileInfo file;
  std::optional<audio::metrics::AudioAnalysisResult> analysis;
};

inline auto json_record(json::Tag<NewReferenceEntry>) {
  using N = NewReferenceEntry;
  return json::record("NewReferenceEntry", json::required("path", &N::path),
                      json::required("fileName", &N::file_name), json::required("title", &N::title),
                      json::required("artist", &N::artist), json::required("tags", &N::tags),
                      json::required("comment", &N::comment), json::required("file", &N::file),
                      json::optional("analysis", &N::analysis).array_omissible());
}

}  // namespace quenbar::storage

// Compiled once, in reference_storage.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::ReferenceEntry);
