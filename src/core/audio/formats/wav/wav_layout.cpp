/*
 * Reads the RIFF/WAVE header and the chunk list of a WAV file and decides whether its format is
 * usable. read_layout walks the chunks, decodes each "fmt " body through read_fmt and passes it to
 * the check its caller chose: check_describable for inspection, or the stricter check_decodable
 * for decoding. sample_encoding relies on the stricter check having passed.
 */
#include "core/audio/formats/wav/wav_layout.hpp"

#include <optional>
#include <string_view>
#include <utility>

#include "core/audio/formats/common/audio_params.hpp"
#include "core/audio/formats/common/byte_order.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"

namespace quenbar::audio::formats::wav {

WavFmt read_fmt(FileReader& reader, const Chunk& chunk) {
  if (chunk.size < 16) {
    fail_corrupted(texts::kWavFmtTooShort);
  }
  const auto b = reader.read_array<16>();
  WavFmt fmt;
  fmt.format_code = load_u16(b.data(), ByteOrder::Little);
  fmt.channels = load_u16(b.data() + 2, ByteOrder::Little);
  fmt.sample_rate = load_u32(b.data() + 4, ByteOrder::Little);
  // Bytes 8 to 11 hold the byte rate, which nothing needs.
  fmt.block_align = load_u16(b.data() + 12, ByteOrder::Little);
  fmt.bits_per_sample = load_u16(b.data() + 14, ByteOrder::Little);
  return fmt;
}

WavLayout read_layout(FileReader& reader, std::uint64_t file_size,
                      void (*check_fmt)(const WavFmt&)) {
  // The header takes 12 bytes: "RIFF", a 4-byte size that is not checked here, and "WAVE".
  if (file_size < 12) {
    fail_corrupted(texts::kWavHeaderTooShort);
  }
  const auto header = reader.read_array<12>();
  const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
  if (h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WAVE") {
    fail_corrupted(texts::kWavHeaderExpected);
  }
  std::optional<WavFmt> fmt;
  std::vector<Chunk> data_chunks;
  walk_chunks(reader, file_size, ByteOrder::Little,
              {texts::kWavChunkOverflow, texts::kWavChunkBeyondEnd}, [&](const Chunk& chunk) {
                if (chunk.is("fmt ")) {
                  const WavFmt read = read_fmt(reader, chunk);
                  // The check throws on a bad format, so fmt only ever holds one that passed. A
                  // later "fmt " chunk replaces an earlier one, and it may also come after the
                  // data, since both are judged only once the walk is over.
                  check_fmt(read);
                  fmt = read;
                } else if (chunk.is("data")) {
                  data_chunks.push_back(chunk);
                }
              });
  if (!fmt) {
    fail_corrupted(texts::kWavFmtMissing);
  }
  if (data_chunks.empty()) {
    fail_corrupted(texts::kWavDataMissing);
  }
  return {*fmt, std::move(data_chunks)};
}

void check_describable(const WavFmt& fmt) {
  // Callers divide by block_align and sample_rate, so zeros must be stopped here.
  if (fmt.channels == 0 || fmt.sample_rate == 0 || fmt.block_align == 0) {
    fail_corrupted(texts::kWavFmtZeroParams);
  }
  if (fmt.format_code != kFormatPcm && fmt.format_code != kFormatFloat) {
    fail_unsupported(texts::wav_format_code_unsupported(fmt.format_code));
  }
}

void check_decodable(const WavFmt& fmt) {
  validate_audio_params(fmt.channels, fmt.sample_rate, fmt.bits_per_sample, fmt.block_align);
  if (fmt.format_code == kFormatPcm) {
    // Whole-byte depths only, which keeps the division by 8 below exact.
    if (fmt.bits_per_sample != 8 && fmt.bits_per_sample != 16 && fmt.bits_per_sample != 24 &&
        fmt.bits_per_sample != 32) {
      fail_unsupported(texts::wav_pcm_bit_depth_unsupported(fmt.bits_per_sample));
    }
  } else if (fmt.format_code == kFormatFloat) {
    if (fmt.bits_per_sample != 32 && fmt.bits_per_sample != 64) {
      fail_unsupported(texts::wav_float_bit_depth_unsupported(fmt.bits_per_sample));
    }
  } else {
    fail_unsupported(texts::wav_format_code_unsupported(fmt.format_code));
  }
  // For example, 2 channels of 24 bits give 2 * 3 = 6 bytes; a block align of 8 would mean padded
  // samples and is refused.
  const std::uint32_t frame_bytes = fmt.channels * (fmt.bits_per_sample / 8u);
  if (fmt.block_align != frame_bytes) {
    fail_unsupported(
        texts::wav_block_align_mismatch(fmt.block_align, fmt.channels, fmt.bits_per_sample));
  }
}

SampleEncoding sample_encoding(const WavFmt& fmt) {
  if (fmt.format_code == kFormatFloat) {
    return fmt.bits_per_sample == 64 ? SampleEncoding::Float64Le : SampleEncoding::Float32Le;
  }
  // The dereference needs a depth of 8, 16, 24 or 32 bits, which check_decodable ensures; a format
  // that passed only check_describable may have another.
  return *pcm_int_encoding(fmt.bits_per_sample, ByteOrder::Little, true);
}

}  // namespace quenbar::audio::formats::wav
