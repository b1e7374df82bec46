/*
 * Picks the SampleEncoding that matches an integer bit depth, byte order and signedness, or
 * nothing when there is none.
 */
#include "core/audio/formats/common/sample_encoding.hpp"

namespace quenbar::audio::formats {

std::optional<SampleEncoding> pcm_int_encoding(std::uint16_t bits, ByteOrder order,
                                               bool unsigned_8bit) {
  const bool little = order == ByteOrder::Little;
  switch (bits) {
    case 8:
      // A single byte has no order, so only signedness decides here and signed 8-bit gets nothing.
      return unsigned_8bit ? std::optional(SampleEncoding::UInt8) : std::nullopt;
    case 16:
      return little ? SampleEncoding::Int16Le : SampleEncoding::Int16Be;
    case 24:
      return little ? SampleEncoding::Int24Le : SampleEncoding::Int24Be;
    case 32:
      return little ? SampleEncoding::Int32Le : SampleEncoding::Int32Be;
    default:
      return std::nullopt;
  }
}

}  // namespace quenbar::audio::formats
