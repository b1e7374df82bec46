#include <sys/mman.h>

#include <cstdint>
#include <variant>

#include "core/audio/formats/audio_path.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/pcm/pcm_readers.hpp"

namespace quenbar::audio::pcm {
namespace {

formats::CheckedAudioPath checked_path(std::string_view raw_path) {
  auto checked = formats::check_audio_path(raw_path);
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw PcmDecodeError(refusal->kind, std::move(refusal->detail));
  }
  return std::get<formats::CheckedAudioPath>(std::move(checked));
}

void stream_checked(const formats::CheckedAudioPath& target, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  switch (target.format) {
    case formats::AudioFormat::Wav:
      return stream_wav_pcm(target.path, target.file_size, start, samples, cancelled);
    case formats::AudioFormat::Aiff:
      return stream_aiff_pcm(target.path, target.file_size, start, samples, cancelled);
    case formats::AudioFormat::Flac:
      return stream_flac_pcm(target.path, start, samples, cancelled);
    case formats::AudioFormat::Mp3:
      return stream_mp3_pcm(target.path, start, samples, cancelled);
  }
}

// A whole file's samples are written once, page by page, right after they are reserved: in
// huge pages that is a few hundred page faults instead of tens of thousands.
void prefer_huge_pages(const std::vector<float>& samples) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(samples.data());
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + samples.capacity() * sizeof(float)) & ~(kHugePage - 1);
  if (last > first) {
    // Only advice: without huge pages the samples fill as before.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}

}  // namespace

std::string normalize_path(std::string_view path) {
  std::string text = formats::normalize_path_text(path);
  if (text.empty()) {
    throw PcmDecodeError(PcmDecodeError::Kind::EmptyPath, {});
  }
  return text;
}

void stream_pcm_audio(std::string_view path, const PcmShapeSink& start,
                      const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  stream_checked(checked_path(path), start, samples, cancelled);
}

PcmAudio load_pcm_audio(std::string_view raw_path, const PcmCancelTest& cancelled) {
  PcmAudio audio;
  fill_pcm_audio(raw_path, audio, {}, cancelled);
  return audio;
}

void fill_pcm_audio(std::string_view raw_path, PcmAudio& audio, const PcmFillWatch& filled,
                    const PcmCancelTest& cancelled) {
  const formats::CheckedAudioPath target = checked_path(raw_path);
  if (target.format == formats::AudioFormat::Mp3) {
    audio = load_mp3_pcm(target.path, cancelled);
    return;
  }
  audio.path = target.path;
  stream_checked(
      target,
      [&](const PcmShape& shape) {
        audio.sample_rate = shape.sample_rate;
        audio.channels = shape.channels;
        // Sized once when the length is known; a length past the cap fails before it fills.
        if (shape.frames && *shape.frames * shape.channels <= kMaxDecodedSamples) {
          audio.samples.reserve(static_cast<std::size_t>(*shape.frames * shape.channels));
          prefer_huge_pages(audio.samples);
        }
        if (filled) {
          filled(audio, 0);
        }
      },
      [&](std::span<const float> samples) {
        if (filled) {
          filled(audio, samples.size());
        }
        audio.samples.insert(audio.samples.end(), samples.begin(), samples.end());
      },
      cancelled);
}

}  // namespace quenbar::audio::pcm
