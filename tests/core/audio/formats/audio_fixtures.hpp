#pragma once

// Builds audio files for tests: WAV and AIFF bytes by hand, FLAC through libFLAC's
// encoder, MP3 through the lame command when it is installed.

#include <FLAC/stream_encoder.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.hpp"

namespace quenbar::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put_le(Bytes& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

inline void put_be(Bytes& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

inline void put_text(Bytes& out, std::string_view text) {
  // One byte at a time: GCC 12 at -O3 misreads a range insert here as an overflow.
  for (char c : text) {
    out.push_back(static_cast<std::uint8_t>(c));
  }
}

inline void append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// A chunk with its header; the size field may be overridden to lie about the body.
inline Bytes chunk(std::string_view id, const Bytes& body, bool big_endian = false,
                   std::optional<std::uint32_t> size_field = std::nullopt, bool pad = true) {
  Bytes out;
  put_text(out, id);
  const std::uint32_t size = size_field.value_or(static_cast<std::uint32_t>(body.size()));
  big_endian ? put_be(out, size, 4) : put_le(out, size, 4);
  append(out, body);
  if (pad && body.size() % 2 == 1) {
    out.push_back(0);
  }
  return out;
}

inline Bytes wav_fmt(std::uint16_t code, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t block_align, std::uint16_t bits) {
  Bytes body;
  put_le(body, code, 2);
  put_le(body, channels, 2);
  put_le(body, rate, 4);
  put_le(body, static_cast<std::uint64_t>(rate) * block_align, 4);
  put_le(body, block_align, 2);
  put_le(body, bits, 2);
  return chunk("fmt ", body);
}

// "RIFF" size "WAVE" followed by the given chunks.
inline Bytes riff_wave(const std::vector<Bytes>& chunks) {
  Bytes body;
  put_text(body, "WAVE");
  for (const Bytes& c : chunks) {
    append(body, c);
  }
  Bytes out;
  put_text(out, "RIFF");
  put_le(out, body.size(), 4);
  append(out, body);
  return out;
}

inline Bytes pcm16_le(std::span<const std::int16_t> samples) {
  Bytes out;
  for (std::int16_t s : samples) {
    put_le(out, static_cast<std::uint16_t>(s), 2);
  }
  return out;
}

// A 16-bit PCM WAV of interleaved samples.
inline Bytes wav16(std::uint16_t channels, std::uint32_t rate,
                   std::span<const std::int16_t> samples) {
  return riff_wave({wav_fmt(1, channels, rate, static_cast<std::uint16_t>(channels * 2), 16),
                    chunk("data", pcm16_le(samples))});
}

// A deterministic test signal: a sine per channel with a little noise.
inline std::vector<std::int16_t> test_signal16(std::size_t frames, std::uint16_t channels,
                                               std::uint32_t rate = 44100, double amplitude = 0.5) {
  std::vector<std::int16_t> out(frames * channels);
  std::mt19937 noise(7);
  std::uniform_real_distribution<double> jitter(-0.01, 0.01);
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      const double t = static_cast<double>(f) / rate;
      const double v = amplitude * std::sin(2.0 * M_PI * (440.0 + 110.0 * c) * t) + jitter(noise);
      out[f * channels + c] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
  }
  return out;
}

// The 80-bit extended float of an AIFF sample rate.
inline Bytes ext80(double rate) {
  Bytes out;
  if (rate <= 0) {
    out.assign(10, 0);
    return out;
  }
  int exponent = 0;
  const double mantissa = std::frexp(rate, &exponent);  // rate = mantissa * 2^exponent, [0.5, 1)
  const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
  put_be(out, static_cast<std::uint64_t>(exponent - 1 + 16383), 2);
  put_be(out, bits, 8);
  return out;
}

inline Bytes aiff_comm(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits,
                       const Bytes& rate80, std::optional<std::string_view> compression = {}) {
  Bytes body;
  put_be(body, channels, 2);
  put_be(body, frames, 4);
  put_be(body, bits, 2);
  append(body, rate80);
  if (compression) {
    put_text(body, *compression);
    body.push_back(0);  // an empty Pascal name, padded
    body.push_back(0);
  }
  return chunk("COMM", body, true);
}

inline Bytes aiff_ssnd(const Bytes& sound, std::uint32_t offset = 0) {
  Bytes body;
  put_be(body, offset, 4);
  put_be(body, 0, 4);
  body.insert(body.end(), offset, 0xEE);
  append(body, sound);
  return chunk("SSND", body, true);
}

inline Bytes form(std::string_view type, const std::vector<Bytes>& chunks) {
  Bytes body;
  put_text(body, type);
  for (const Bytes& c : chunks) {
    append(body, c);
  }
  Bytes out;
  put_text(out, "FORM");
  put_be(out, body.size(), 4);
  append(out, body);
  return out;
}

inline Bytes pcm16_be(std::span<const std::int16_t> samples) {
  Bytes out;
  for (std::int16_t s : samples) {
    put_be(out, static_cast<std::uint16_t>(s), 2);
  }
  return out;
}

// The shared temporary folder, writing byte vectors and texts and answering the file's path
// as text.
class TempDir : public TempFolder {
 public:
  TempDir() : TempFolder("quenbar-audio") {}

  std::string write(const std::string& name, const Bytes& bytes) const {
    return TempFolder::write(
               name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .string();
  }

  std::string write_text(const std::string& name, std::string_view text) const {
    return TempFolder::write(name, text).string();
  }
};

inline Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Encodes interleaved integer samples as FLAC. Returns false on an encoder failure.
inline bool write_flac(const std::string& path, std::span<const std::int32_t> samples,
                       std::uint32_t channels, std::uint32_t bits, std::uint32_t rate) {
  FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
  if (encoder == nullptr) {
    return false;
  }
  FLAC__stream_encoder_set_channels(encoder, channels);
  FLAC__stream_encoder_set_bits_per_sample(encoder, bits);
  FLAC__stream_encoder_set_sample_rate(encoder, rate);
  FLAC__stream_encoder_set_compression_level(encoder, 5);
  bool ok = FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr) ==
            FLAC__STREAM_ENCODER_INIT_STATUS_OK;
  const std::size_t frames = samples.size() / channels;
  ok = ok && (frames == 0 || FLAC__stream_encoder_process_interleaved(
                                 encoder, samples.data(), static_cast<std::uint32_t>(frames)));
  ok = FLAC__stream_encoder_finish(encoder) && ok;
  FLAC__stream_encoder_delete(encoder);
  return ok;
}

// Clears the total sample count of a FLAC file's STREAMINFO (as a stream whose length was
// unknown when it was written).
inline void clear_flac_total(const std::string& path) {
  Bytes bytes = read_file(path);
  bytes[21] &= 0xF0;
  bytes[22] = bytes[23] = bytes[24] = bytes[25] = 0;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline bool lame_available() {
  return std::system("command -v lame >/dev/null 2>&1") == 0;
}

// Encodes a WAV file with lame; nothing when lame is missing or fails.
inline std::optional<std::string> encode_mp3(const std::string& wav_path,
                                             const std::string& mp3_path,
                                             const std::string& options = "-b 128") {
  if (!lame_available()) {
    return std::nullopt;
  }
  const std::string command =
      "lame --quiet " + options + " '" + wav_path + "' '" + mp3_path + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    return std::nullopt;
  }
  return mp3_path;
}

}  // namespace quenbar::testing
