#include <algorithm>
#include <optional>

#include "core/audio/formats/aiff_chunks.hpp"
#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"
#include "core/audio/pcm/sample_reading.hpp"

namespace quenbar::audio::pcm {

PcmAudio load_aiff_pcm(const std::string& path, std::uint64_t file_size) {
  return with_pcm_faults([&] {
    using namespace formats;
    FileReader file(path);
    if (file_size < 12) {
      fail_corrupted("AIFF header is too short.");
    }
    const auto header = file.read_array<12>();
    const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
    const std::string_view form = h.substr(8, 4);
    if (h.substr(0, 4) != "FORM" || (form != "AIFF" && form != "AIFC")) {
      fail_corrupted("Expected FORM/AIFF or FORM/AIFC header.");
    }
    const bool is_aifc = form == "AIFC";
    std::optional<AiffComm> comm;
    std::optional<AiffSound> sound;
    walk_chunks(file, file_size, ByteOrder::Big,
                {"AIFF chunk overflow.", "AIFF chunk extends beyond file size."},
                [&](const Chunk& chunk) {
                  if (chunk.is("SSND")) {
                    sound = read_aiff_ssnd(file, chunk);
                  } else if (chunk.is("COMM")) {
                    const AiffComm read = read_aiff_comm(file, chunk, is_aifc);
                    validate_audio_params(read.channels, read.sample_rate, read.bits_per_sample,
                                          aiff_frame_bytes(read.channels, read.bits_per_sample));
                    comm = read;
                  }
                });
    if (!comm) {
      fail_corrupted("AIFF COMM chunk was not found.");
    }
    if (!sound) {
      fail_corrupted("AIFF SSND chunk was not found.");
    }
    const std::uint64_t bytes_per_sample = std::max(comm->bits_per_sample / 8, 1);
    const std::uint64_t frames = std::min<std::uint64_t>(
        sound->length / (comm->channels * bytes_per_sample), comm->frame_count);
    PcmAudio audio;
    audio.path = path;
    audio.sample_rate = comm->sample_rate;
    audio.channels = comm->channels;
    if (frames == 0) {
      return audio;
    }
    const auto encoding = pcm_int_encoding(comm->bits_per_sample, comm->byte_order, false);
    if (!encoding) {
      fail_unsupported("PCM bit depth " + std::to_string(comm->bits_per_sample) +
                       " is not supported.");
    }
    audio.samples.reserve(static_cast<std::size_t>(frames * comm->channels));
    file.seek(sound->start);
    append_samples(file, frames * comm->channels, *encoding, audio.samples);
    return audio;
  });
}

}  // namespace quenbar::audio::pcm
