/*
 * Turns a path into decoded samples, either streamed to sinks or collected in one PcmAudio. Both
 * ways check the path first and then run stream_checked, which opens the reader for the format and
 * pushes the samples in pieces; the collecting way sends MP3 to load_mp3_pcm instead. The shape
 * arrives before the first piece, and the collecting way relies on that to reserve its buffer.
 */
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "core/audio/decode/format_readers.hpp"
#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/mp3_pcm.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/pcm/pcm_faults.hpp"

namespace quenbar::audio::pcm {
namespace {

// The decoded samples go to the sink in pieces of about this many.
constexpr std::size_t kPieceSamples = 48 * 1024;

// The check answers with either a refusal or a usable path. A refusal becomes a PcmDecodeError
// here, with its kind and detail kept, because this runs outside with_pcm_faults.
formats::CheckedAudioPath checked_path(std::string_view raw_path) {
  auto checked = formats::check_audio_path(raw_path);
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw PcmDecodeError(refusal->kind, std::move(refusal->detail));
  }
  return std::get<formats::CheckedAudioPath>(std::move(checked));
}

// Pulls frames from the reader until a read gives 0. The cap is tested up front when the length is
// known, so start never sees an oversized shape, and again for each piece, which covers streams of
// unknown length.
void stream_checked(const formats::CheckedAudioPath& target, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  with_pcm_faults([&] {
    const auto stream = decode::format_reader(target.format).open(target, {.count_frames = true});
    const formats::StreamShape& shape = stream->shape();
    if (shape.frames) {
      check_decoded_size(*shape.frames * shape.channels);
    }
    start(PcmShape{shape.sample_rate, shape.channels, shape.frames});
    // Pieces hold whole frames: 49152 samples make 24576 stereo frames or 8192 frames of 6
    // channels.
    const std::size_t piece_frames = std::max<std::size_t>(kPieceSamples / shape.channels, 1);
    std::vector<float> piece(piece_frames * shape.channels);
    std::uint64_t decoded = 0;
    for (bool more = true; more;) {
      if (cancelled && cancelled()) {
        formats::fail_cancelled();
      }
      std::size_t filled = 0;
      // A read may give fewer frames than asked, so the piece is topped up until it is full or the
      // stream ends. Frames gathered before the end still go out below.
      while (filled < piece_frames) {
        const std::size_t n =
            stream->read(piece.data() + filled * shape.channels, piece_frames - filled);
        if (n == 0) {
          more = false;
          break;
        }
        filled += n;
      }
      if (filled > 0) {
        decoded += filled * shape.channels;
        check_decoded_size(decoded);
        samples(std::span<const float>(piece.data(), filled * shape.channels));
      }
    }
  });
}

// A whole file's samples are written once, page by page, right after they are reserved: in
// huge pages that is a few hundred page faults instead of tens of thousands.
void prefer_huge_pages(const std::vector<float>& samples) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(samples.data());
  // The start is rounded up and the end down to 2 MiB, so the advice covers only huge pages wholly
  // inside the buffer. A buffer from 3 to 9 MiB gives the range 4 to 8 MiB; one without a whole
  // huge page gives no range and is skipped.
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

// The watch is not called for MP3, whose result arrives complete from load_mp3_pcm. For the other
// formats a failure midway leaves the path and the samples decoded so far in audio.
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
        // Set before the first watch call, so the watch can read the rate and channels from audio.
        audio.sample_rate = shape.sample_rate;
        audio.channels = shape.channels;
        // Sized once when the length is known (never past the cap: that fails first).
        if (shape.frames) {
          audio.samples.reserve(static_cast<std::size_t>(*shape.frames * shape.channels));
          prefer_huge_pages(audio.samples);
        }
        // Comes after the reserve, so the watch sees the buffer that the samples will fill as long
        // as they fit its capacity.
        if (filled) {
          filled(audio, 0);
        }
      },
      [&](std::span<const float> samples) {
        // Must come before the insert: a piece that does not fit makes the vector move its
        // samples, and this is the watch's last chance to stop using the old address.
        if (filled) {
          filled(audio, samples.size());
        }
        audio.samples.insert(audio.samples.end(), samples.begin(), samples.end());
      },
      cancelled);
}

}  // namespace quenbar::audio::pcm
