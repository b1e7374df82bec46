#include <string>

#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/wav_fmt_chunk.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_wav_metadata(formats::FileReader& file, std::uint64_t file_size) {
  return with_inspect_faults([&] {
    using namespace formats;
    if (file_size < 12) {
      fail_corrupted("WAV header is too short.");
    }
    const auto header = file.read_array<12>();
    const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
    if (h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WAVE") {
      fail_corrupted("Expected RIFF/WAVE header.");
    }
    std::optional<WavFmt> fmt;
    std::optional<std::uint32_t> data_size;
    std::string codec;
    walk_chunks(file, file_size, ByteOrder::Little,
                {"WAV chunk size overflow.", "WAV chunk extends beyond file size."},
                [&](const Chunk& chunk) {
                  if (chunk.is("fmt ")) {
                    const WavFmt read = read_wav_fmt(file, chunk);
                    if (read.channels == 0 || read.sample_rate == 0 || read.block_align == 0) {
                      fail_corrupted("WAV fmt chunk contains zero audio parameters.");
                    }
                    if (read.format_code == kWavFormatPcm) {
                      codec = "PCM integer";
                    } else if (read.format_code == kWavFormatFloat) {
                      codec = "IEEE float";
                    } else {
                      fail_unsupported("WAV format code " + std::to_string(read.format_code) +
                                       " is not supported in this stage.");
                    }
                    fmt = read;
                  } else if (chunk.is("data")) {
                    data_size = chunk.size;
                  }
                });
    if (!fmt) {
      fail_corrupted("WAV fmt chunk was not found.");
    }
    if (!data_size) {
      fail_corrupted("WAV data chunk was not found.");
    }
    const std::uint64_t frames = *data_size / fmt->block_align;
    FormatMetadata metadata;
    metadata.codec = codec;
    metadata.sample_frames = frames;
    metadata.duration_seconds = static_cast<double>(frames) / fmt->sample_rate;
    metadata.sample_rate = fmt->sample_rate;
    metadata.channels = fmt->channels;
    metadata.bit_depth = fmt->bits_per_sample;
    return metadata;
  });
}

}  // namespace quenbar::audio::decode
