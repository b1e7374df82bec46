/*
 * Turns stored sample bytes into floating-point values. SampleEncoding names the layout,
 * sample_width gives the byte stride, decode_sample converts one sample, and decode_samples walks
 * a packed run with both. No bounds are checked: the input must hold count times the width in
 * bytes, and the output count elements. NaN and infinity in float input pass through, so a caller
 * that cannot accept them has to filter afterwards.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/audio/formats/common/byte_order.hpp"

namespace quenbar::audio::formats {

// How one stored sample is laid out.
enum class SampleEncoding {
  UInt8,  // WAV 8-bit: unsigned, 128 is zero
  Int16Le,
  Int24Le,
  Int32Le,
  Int16Be,
  Int24Be,
  Int32Be,
  Float32Le,  // WAV IEEE float
  Float64Le,
};

constexpr std::size_t sample_width(SampleEncoding encoding) {
  switch (encoding) {
    case SampleEncoding::UInt8:
      return 1;
    case SampleEncoding::Int16Le:
    case SampleEncoding::Int16Be:
      return 2;
    case SampleEncoding::Int24Le:
    case SampleEncoding::Int24Be:
      return 3;
    case SampleEncoding::Int32Le:
    case SampleEncoding::Int32Be:
    case SampleEncoding::Float32Le:
      return 4;
    case SampleEncoding::Float64Le:
      return 8;
  }
  // Reached only by a value that is none of the enumerators.
  return 1;
}

// The integer encoding for a bit depth: 16, 24 and 32 bits signed, and 8 bits only when
// unsigned (WAV). Nothing for any other depth.
std::optional<SampleEncoding> pcm_int_encoding(std::uint16_t bits, ByteOrder order,
                                               bool unsigned_8bit);

// One stored sample as a 64-bit float: integers divided by their full scale (8-bit
// clamped to [-1, 1]), floats as stored.
inline double decode_sample(const std::uint8_t* p, SampleEncoding encoding) {
  switch (encoding) {
    case SampleEncoding::UInt8:
      // Byte 0 gives -1.0, 128 gives 0.0 and 255 gives 127 / 128 = 0.9921875.
      return std::clamp((static_cast<double>(p[0]) - 128.0) / 128.0, -1.0, 1.0);
    case SampleEncoding::Int16Le:
      // The cast to a signed type restores the sign: bytes 00 80 load as 32768, become -32768 and
      // give -1.0.
      return static_cast<std::int16_t>(load_u16(p, ByteOrder::Little)) / 32768.0;
    case SampleEncoding::Int16Be:
      return static_cast<std::int16_t>(load_u16(p, ByteOrder::Big)) / 32768.0;
    case SampleEncoding::Int24Le: {
      const std::uint32_t u = static_cast<std::uint32_t>(p[0]) |
                              (static_cast<std::uint32_t>(p[1]) << 8) |
                              (static_cast<std::uint32_t>(p[2]) << 16);
      // Shifting by 8 puts the sample's sign bit on bit 31, so the cast sees the sign and the
      // divisor is the 32-bit full scale. Bytes FF FF FF become 0xFFFFFF00, which is -256, and
      // give -1 / 8388608.
      return static_cast<std::int32_t>(u << 8) / 2147483648.0;
    }
    case SampleEncoding::Int24Be: {
      const std::uint32_t u = (static_cast<std::uint32_t>(p[0]) << 16) |
                              (static_cast<std::uint32_t>(p[1]) << 8) |
                              static_cast<std::uint32_t>(p[2]);
      return static_cast<std::int32_t>(u << 8) / 2147483648.0;
    }
    case SampleEncoding::Int32Le:
      return static_cast<std::int32_t>(load_u32(p, ByteOrder::Little)) / 2147483648.0;
    case SampleEncoding::Int32Be:
      return static_cast<std::int32_t>(load_u32(p, ByteOrder::Big)) / 2147483648.0;
    case SampleEncoding::Float32Le: {
      const std::uint32_t bits = load_u32(p, ByteOrder::Little);
      float f = 0;
      // Copies the bit pattern; a cast from bits would convert the integer's value instead.
      std::memcpy(&f, &bits, sizeof f);
      return static_cast<double>(f);
    }
    case SampleEncoding::Float64Le: {
      std::uint64_t bits = 0;
      // Starts at p[7], the most significant byte, which the later shifts carry to the top. The
      // value is built by arithmetic, so the host's byte order does not matter.
      for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
      }
      double d = 0;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
  }
  return 0.0;
}

}  // namespace quenbar::audio::formats

namespace quenbar::audio::formats {

// Decodes count consecutive samples; each is computed as a 64-bit float first.
template <class Out>
void decode_samples(const std::uint8_t* bytes, std::size_t count, SampleEncoding encoding,
                    Out* out) {
  // The encoding is a template parameter so that the stride is a constant and the switch below
  // runs once per call; decode_sample's own switch then works on a value known at compile time.
  const auto run = [&]<SampleEncoding E>() {
    constexpr std::size_t width = sample_width(E);
    for (std::size_t i = 0; i < count; ++i) {
      // Narrowing to float may round up to full scale: the 32-bit sample 2147483647 is just under
      // 1.0 as a double and exactly 1.0 as a float.
      out[i] = static_cast<Out>(decode_sample(bytes + i * width, E));
    }
  };
  switch (encoding) {
    case SampleEncoding::UInt8:
      return run.template operator()<SampleEncoding::UInt8>();
    case SampleEncoding::Int16Le:
      return run.template operator()<SampleEncoding::Int16Le>();
    case SampleEncoding::Int24Le:
      return run.template operator()<SampleEncoding::Int24Le>();
    case SampleEncoding::Int32Le:
      return run.template operator()<SampleEncoding::Int32Le>();
    case SampleEncoding::Int16Be:
      return run.template operator()<SampleEncoding::Int16Be>();
    case SampleEncoding::Int24Be:
      return run.template operator()<SampleEncoding::Int24Be>();
    case SampleEncoding::Int32Be:
      return run.template operator()<SampleEncoding::Int32Be>();
    case SampleEncoding::Float32Le:
      return run.template operator()<SampleEncoding::Float32Le>();
    case SampleEncoding::Float64Le:
      return run.template operator()<SampleEncoding::Float64Le>();
  }
}

}  // namespace quenbar::audio::formats
