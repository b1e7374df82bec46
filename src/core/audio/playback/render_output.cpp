/*
 * Fills the sound device's buffers from the active slot, with one template serving all four sample
 * formats. Each call takes the runtime lock for the whole buffer, then either runs the buffer
 * through the slot's resampler or builds it frame by frame with linear interpolation. Both paths
 * keep the playhead in source frames, advance it by the ratio of the two rates, and set the
 * transport to Stopped at the end of the source. last_rendered and the resampler's continues_at
 * carry over between calls and tell whether the filter's history still fits the playhead.
 */
#include "core/audio/playback/render_output.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/audio/playback/resampler.hpp"

namespace quenbar::audio::playback {
namespace {

template <class Sample>
constexpr Sample silence() {
  if constexpr (std::is_same_v<Sample, std::uint16_t>) {
    // Unsigned samples rest at mid-scale, and convert gives the same for 0: 0.5 * 65535 = 32767.5
    // rounds to 32768.
    return 32768;
  } else {
    return Sample{0};
  }
}

// v lies in -1..1.
template <class Sample>
Sample convert(float v) {
  if constexpr (std::is_same_v<Sample, float>) {
    return v;
  } else if constexpr (std::is_same_v<Sample, double>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<Sample, std::int16_t>) {
    // Truncation goes toward zero, so 0.5 gives 16383 and -0.5 gives -16383; -1 gives -32767.
    const float scaled = std::trunc(v * 32767.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
  } else {
    // Shifts -1..1 to 0..1 first, so -1 becomes 0 and 1 becomes 65535.
    const float scaled = std::round((v * 0.5f + 0.5f) * 65535.0f);
    return static_cast<std::uint16_t>(std::min(scaled, 65535.0f));
  }
}

template <class Sample>
void fill_silence(std::span<Sample> samples) {
  std::fill(samples.begin(), samples.end(), silence<Sample>());
}

float interpolate(const float* samples, std::uint64_t i0, std::uint64_t i1, std::uint64_t stride,
                  std::uint64_t channel, float t, float gain) {
  const float s0 = samples[i0 * stride + channel];
  const float s1 = samples[i1 * stride + channel];
  // The clamp comes after the gain and keeps convert's range. With s0 = 0.2, s1 = 0.6 and t = 0.5
  // the blend is 0.4; a gain of 2 makes it 0.8, while a gain of 3 is cut to 1.
  return std::clamp(gain * (s0 + (s1 - s0) * t), -1.0f, 1.0f);
}

// Writes one output frame (chunk) of the active slot and advances its playhead. Silence
// when the transport does not play; reaching the end stops it there.
template <class Sample>
void render_frame(PlaybackRuntime& runtime, std::span<Sample> chunk) {
  // Checked for each frame, because an earlier frame of the same buffer may have reached the end
  // and stopped the transport.
  if (runtime.status != PlaybackStatus::Playing) {
    fill_silence(chunk);
    return;
  }
  const double gain_db = runtime.loudness_match_gain_db(runtime.active_slot);
  const double match_gain = std::pow(10.0, gain_db / 20.0);
  PlaybackSlot& slot = runtime.active();
  if (!slot.source || slot.source->channels == 0) {
    fill_silence(chunk);
    return;
  }
  const PlaybackSource& source = *slot.source;
  const std::uint64_t channels = source.channels;
  const std::uint64_t frames = source.frames();
  const double position = slot.position_frames;
  if (position >= static_cast<double>(frames)) {
    slot.position_frames = static_cast<double>(frames);
    runtime.status = PlaybackStatus::Stopped;
    fill_silence(chunk);
    return;
  }
  const auto i0 = static_cast<std::uint64_t>(std::floor(position));
  // The last frame has no successor and is blended with itself: with 100 frames and a position of
  // 99.5, i0 and i1 are both 99. There is at least one frame here, since the position lies below
  // frames.
  const std::uint64_t i1 = std::min(i0 + 1, std::max<std::uint64_t>(frames, 1) - 1);
  const auto t = static_cast<float>(position - static_cast<double>(i0));
  const float gain = slot.volume * static_cast<float>(match_gain);
  const float* samples = source.samples.data();
  if (channels == 1) {
    const Sample value = convert<Sample>(interpolate(samples, i0, i1, 1, 0, t, gain));
    std::fill(chunk.begin(), chunk.end(), value);
  } else {
    for (std::size_t k = 0; k < chunk.size(); ++k) {
      // Outputs beyond the source's channels repeat its last one, so stereo on four outputs plays
      // as 0, 1, 1, 1. Surplus source channels are left out, not mixed in.
      const std::uint64_t c = std::min<std::uint64_t>(k, channels - 1);
      chunk[k] = convert<Sample>(interpolate(samples, i0, i1, channels, c, t, gain));
    }
  }
  // A 44100 Hz source on a 48000 Hz device moves 0.91875 source frames per output frame.
  slot.position_frames = position + static_cast<double>(source.sample_rate) /
                                        static_cast<double>(runtime.output_sample_rate);
}

// The active slot's resampler when its file needs converting to the device's rate.
Resampler* converting(PlaybackRuntime& runtime) {
  PlaybackSlot& slot = runtime.active();
  if (runtime.status != PlaybackStatus::Playing || !slot.source || !slot.resampler) {
    return nullptr;
  }
  const PlaybackSource& source = *slot.source;
  // A null result sends the buffer to render_frame, which steps by whole frames at equal rates and
  // interpolates when the resampler was made for other rates or channels.
  if (source.sample_rate == runtime.output_sample_rate ||
      !slot.resampler->converts(source.sample_rate, runtime.output_sample_rate, source.channels)) {
    return nullptr;
  }
  return slot.resampler.get();
}

// The whole buffer through the slot's resampler. The playhead steps and stops exactly as
// render_frame's does, frame by frame; only the samples come from the filter.
template <class Sample>
void render_converted(PlaybackRuntime& runtime, Resampler& resampler, std::span<Sample> out,
                      std::size_t frame_size) {
  PlaybackSlot& slot = runtime.active();
  const PlaybackSource& source = *slot.source;
  const std::uint64_t channels = source.channels;
  const std::uint64_t frames = source.frames();
  const float* samples = source.samples.data();
  // The exact comparison of doubles works because continues_at is a copy of the playhead taken at
  // the end of the last call. The slot check catches the case where the other slot played in
  // between.
  if (runtime.last_rendered != runtime.active_slot ||
      slot.position_frames != resampler.continues_at) {
    resampler.restart(samples, frames,
                      static_cast<std::uint64_t>(std::floor(slot.position_frames)));
  }
  runtime.last_rendered = runtime.active_slot;
  const double match_gain =
      std::pow(10.0, runtime.loudness_match_gain_db(runtime.active_slot) / 20.0);
  const float gain = slot.volume * static_cast<float>(match_gain);
  const double step =
      static_cast<double>(source.sample_rate) / static_cast<double>(runtime.output_sample_rate);

  // Output frames that play before the end.
  const std::size_t chunks = (out.size() + frame_size - 1) / frame_size;
  double position = slot.position_frames;
  std::size_t playing = 0;
  // The steps are added one by one to round as render_frame does. From 98.5 with a step of 0.5 and
  // 100 source frames, three output frames play and the rest of the buffer is silent.
  while (playing < chunks && position < static_cast<double>(frames)) {
    position += step;
    ++playing;
  }

  std::size_t done = 0;
  while (done < playing) {
    // next() makes at most kMaxFrames and reuses its buffer, so each batch is written out before
    // the next is asked for; 1200 frames go as 512, 512 and 176.
    const std::size_t n = std::min(playing - done, Resampler::kMaxFrames);
    const std::span<const float> converted = resampler.next(samples, frames, n);
    for (std::size_t f = 0; f < n; ++f) {
      const std::size_t start = (done + f) * frame_size;
      const std::span<Sample> chunk = out.subspan(start, std::min(frame_size, out.size() - start));
      const float* frame = converted.data() + f * channels;
      for (std::size_t k = 0; k < chunk.size(); ++k) {
        const std::uint64_t c = std::min<std::uint64_t>(k, channels - 1);
        chunk[k] = convert<Sample>(std::clamp(gain * frame[c], -1.0f, 1.0f));
      }
    }
    done += n;
  }
  slot.position_frames = position;
  // If the source ends exactly with the buffer, the status stays Playing, and the next call finds
  // no frame left and stops.
  if (playing < chunks) {
    slot.position_frames = static_cast<double>(frames);
    runtime.status = PlaybackStatus::Stopped;
    fill_silence(out.subspan(playing * frame_size));
  }
  // Set after the end has been pinned to frames, so that the next call sees an unmoved playhead.
  resampler.continues_at = slot.position_frames;
}

template <class Sample>
void render(SharedRuntime& shared, std::span<Sample> out) {
  const SharedRuntime::TryGuard guard(shared);
  PlaybackRuntime* runtime = guard.runtime();
  // A rate of zero has to be turned away here, as both paths divide by it. The playhead stays
  // where it is during this silence.
  if (runtime == nullptr || runtime->loads_measuring > 0 || runtime->output_sample_rate == 0) {
    fill_silence(out);
    return;
  }
  // At least 1, since a frame size of zero would keep the loop below from advancing.
  const std::size_t frame_size = std::max<std::size_t>(1, runtime->output_channels);
  if (Resampler* resampler = converting(*runtime)) {
    render_converted(*runtime, *resampler, out, frame_size);
    return;
  }
  // Recorded on this path too, so a slot that returns to its resampler after the other one played
  // restarts its filter.
  if (runtime->status == PlaybackStatus::Playing) {
    runtime->last_rendered = runtime->active_slot;
  }
  for (std::size_t start = 0; start < out.size(); start += frame_size) {
    render_frame(*runtime, out.subspan(start, std::min(frame_size, out.size() - start)));
  }
}

}  // namespace

void render_output_f32(SharedRuntime& shared, std::span<float> out) {
  render(shared, out);
}

void render_output_f64(SharedRuntime& shared, std::span<double> out) {
  render(shared, out);
}

void render_output_i16(SharedRuntime& shared, std::span<std::int16_t> out) {
  render(shared, out);
}

void render_output_u16(SharedRuntime& shared, std::span<std::uint16_t> out) {
  render(shared, out);
}

}  // namespace quenbar::audio::playback
