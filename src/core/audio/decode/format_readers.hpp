#pragma once

#include <memory>

#include "core/audio/formats/common/audio_format.hpp"
#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/header_info.hpp"
#include "core/audio/formats/common/sample_stream.hpp"

namespace quenbar::audio::decode {

// One format's way in, which inspection, whole-file loading, analysis and playback all use.
// Both throw ReadFault; each family words it.
struct FormatReader {
  // The header as the inspection reads it.
  formats::HeaderInfo (*describe)(const formats::CheckedAudioPath& file);
  // Opens the file for decoding, once everything a decode needs is checked.
  std::unique_ptr<formats::SampleStream> (*open)(const formats::CheckedAudioPath& file,
                                                 const formats::StreamOptions& options);
};

const FormatReader& format_reader(formats::AudioFormat format);

}  // namespace quenbar::audio::decode
