/*
 * Turns the description of an audio file into a JSON object in which absent values are written as
 * null, so the set of keys is the same for every file.
 */
#include "core/audio/decode/audio_file_info.hpp"

namespace quenbar::audio::decode {
namespace {

template <class T>
json::Value optional_value(const std::optional<T>& value) {
  // Tests presence, not the value: a stored 0 is written as 0, and only an empty optional becomes
  // null.
  return value ? json::Value(*value) : json::Value(nullptr);
}

}  // namespace

json::Value to_json(const AudioFileInfo& info) {
  json::Value out = json::Value::object();
  out.set("path", info.path);
  out.set("fileName", info.file_name);
  out.set("extension", info.extension);
  out.set("format", formats::format_name(info.format));
  out.set("formatLabel", formats::format_label(info.format));
  out.set("codec", info.codec);
  out.set("fileSizeBytes", info.file_size_bytes);
  out.set("durationSeconds", optional_value(info.duration_seconds));
  out.set("sampleRate", optional_value(info.sample_rate));
  out.set("channels", optional_value(info.channels));
  out.set("bitDepth", optional_value(info.bit_depth));
  out.set("sampleFrames", optional_value(info.sample_frames));
  return out;
}

}  // namespace quenbar::audio::decode
