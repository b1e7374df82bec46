#include "core/audio/pcm/decoded_size_cap.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/audio/formats/audio_fixtures.hpp"

namespace quenbar::audio::pcm {
namespace {

// A WAV whose data chunk really holds 2.25 GiB of 16-bit samples (a sparse file, so it takes
// no disk space): decoded to floats it would need 9 GiB.
TEST(DecodedSizeCap, RefusesAFileThatWouldDecodePastTheCapBeforeReadingIt) {
  testing::TempDir dir;
  const std::uint32_t data_bytes = 0x90000000u;
  testing::Bytes header = testing::riff_wave({testing::wav_fmt(1, 2, 48000, 4, 16)});
  testing::put_text(header, "data");
  testing::put_le(header, data_bytes, 4);
  // The RIFF size covers the data that follows the header.
  const std::uint64_t riff_size = header.size() - 8 + data_bytes;
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
  }
  const std::string path = dir.write("long-mix.wav", header);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(header.size() + data_bytes)), 0);

  try {
    load_pcm_audio(path);
    ADD_FAILURE() << "a file past the cap was decoded";
  } catch (const PcmDecodeError& error) {
    EXPECT_EQ(error.kind(), PcmDecodeError::Kind::Unsupported);
    EXPECT_STREQ(error.what(),
                 "Unsupported audio data: Decoded audio larger than 2 GiB is not supported.");
  }
  EXPECT_NO_THROW(check_decoded_size(kMaxDecodedSamples));
  EXPECT_THROW(check_decoded_size(kMaxDecodedSamples + 1), PcmDecodeError);
}

}  // namespace
}  // namespace quenbar::audio::pcm
