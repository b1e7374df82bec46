/*
 * Maps each audio format to its pair of functions, one describing the header and one opening the
 * stream, so that callers need not know the separate readers.
 */
#include "core/audio/decode/format_readers.hpp"

#include "core/audio/formats/aiff/aiff_reader.hpp"
#include "core/audio/formats/flac/flac_reader.hpp"
#include "core/audio/formats/mp3/mp3_reader.hpp"
#include "core/audio/formats/wav/wav_reader.hpp"

namespace quenbar::audio::decode {

const FormatReader& format_reader(formats::AudioFormat format) {
  // Static storage keeps the returned reference valid after the call.
  static constexpr FormatReader kWav{formats::wav::describe, formats::wav::open};
  static constexpr FormatReader kAiff{formats::aiff::describe, formats::aiff::open};
  static constexpr FormatReader kFlac{formats::flac::describe, formats::flac::open};
  static constexpr FormatReader kMp3{formats::mp3::describe, formats::mp3::open};
  switch (format) {
    case formats::AudioFormat::Wav:
      return kWav;
    case formats::AudioFormat::Aiff:
      return kAiff;
    case formats::AudioFormat::Flac:
      return kFlac;
    case formats::AudioFormat::Mp3:
      return kMp3;
  }
  // Reached only when format holds a value outside the four cases above.
  return kWav;
}

}  // namespace quenbar::audio::decode
