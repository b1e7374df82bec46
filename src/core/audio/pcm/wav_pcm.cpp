#include <optional>
#include <vector>

#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/formats/wav_fmt_chunk.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"
#include "core/audio/pcm/sample_reading.hpp"

namespace quenbar::audio::pcm {

PcmAudio load_wav_pcm(const std::string& path, std::uint64_t file_size) {
  return with_pcm_faults([&] {
    using namespace formats;
    FileReader file(path);
    if (file_size < 12) {
      fail_corrupted("WAV header is too short.");
    }
    const auto header = file.read_array<12>();
    const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
    if (h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WAVE") {
      fail_corrupted("Expected RIFF/WAVE header.");
    }
    std::optional<WavFmt> fmt;
    std::vector<Chunk> data_chunks;
    walk_chunks(file, file_size, ByteOrder::Little,
                {"WAV chunk overflow.", "WAV chunk extends beyond file size."},
                [&](const Chunk& chunk) {
                  if (chunk.is("fmt ")) {
                    const WavFmt read = read_wav_fmt(file, chunk);
                    validate_decodable_wav(read);
                    fmt = read;
                  } else if (chunk.is("data")) {
                    data_chunks.push_back(chunk);
                  }
                });
    if (!fmt) {
      fail_corrupted("WAV fmt chunk was not found.");
    }
    if (data_chunks.empty()) {
      fail_corrupted("WAV data chunk was not found.");
    }
    // Chunks lie inside the file, so this never exceeds what the file can hold.
    std::uint64_t total_frames = 0;
    for (const Chunk& chunk : data_chunks) {
      total_frames += chunk.size / fmt->block_align;
    }
    PcmAudio audio;
    audio.path = path;
    audio.sample_rate = fmt->sample_rate;
    audio.channels = fmt->channels;
    audio.samples.reserve(static_cast<std::size_t>(total_frames * fmt->channels));
    const SampleEncoding encoding = wav_sample_encoding(*fmt);
    for (const Chunk& chunk : data_chunks) {
      const std::uint64_t frames = chunk.size / fmt->block_align;
      file.seek(chunk.start);
      append_samples(file, frames * fmt->channels, encoding, audio.samples);
    }
    return audio;
  });
}

}  // namespace quenbar::audio::pcm
