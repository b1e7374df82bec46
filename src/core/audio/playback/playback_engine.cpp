/*
 * Runs the two-slot player: commands change the shared runtime under its lock and answer a
 * snapshot taken in the same hold, while the output stream's callback renders from that runtime.
 * Loads take a numbered ticket, measure outside the lock and install their result if the number is
 * still the slot's newest. Play opens the stream when there is none, and a watch thread closes it
 * when it is lost or has been idle for the grace. Stream changes happen under the stream lock,
 * which is taken before the runtime lock.
 */
#include "core/audio/playback/playback_engine.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/audio/playback/load_source.hpp"
#include "core/audio/playback/measure_source.hpp"
#include "core/audio/playback/render_output.hpp"

namespace quenbar::audio::playback {
namespace {

float clamp_volume(float volume) {
  return volume > 0.0f ? std::min(volume, kMaxVolume) : 0.0f;
}

// Sorts decode failures into the three states a slot can show. Kinds that say nothing about the
// content, such as a missing path or a read error, count as Unavailable.
PlaybackSlotStatus status_for(pcm::PcmDecodeError::Kind kind) {
  using Kind = pcm::PcmDecodeError::Kind;
  switch (kind) {
    case Kind::UnsupportedExtension:
    case Kind::Unsupported:
      return PlaybackSlotStatus::Unsupported;
    case Kind::Corrupted:
      return PlaybackSlotStatus::Corrupted;
    case Kind::Cancelled:  // a whole-file decode is never cancelled
    case Kind::EmptyPath:
    case Kind::FileUnavailable:
    case Kind::NotAFile:
    case Kind::Io:
      break;
  }
  return PlaybackSlotStatus::Unavailable;
}

// Renders whichever buffer type the stream hands over.
void render_buffer(SharedRuntime& shared, OutputBuffer buffer) {
  std::visit(
      [&shared](auto samples) {
        using Sample = typename decltype(samples)::value_type;
        // The type is chosen at compile time for each alternative of the buffer; whatever is not
        // one of the three named types goes to the unsigned 16-bit renderer.
        if constexpr (std::is_same_v<Sample, float>) {
          render_output_f32(shared, samples);
        } else if constexpr (std::is_same_v<Sample, double>) {
          render_output_f64(shared, samples);
        } else if constexpr (std::is_same_v<Sample, std::int16_t>) {
          render_output_i16(shared, samples);
        } else {
          render_output_u16(shared, samples);
        }
      },
      buffer);
}

// Shown when the stream stops asking for audio without a word from the output layer; the
// interface knows it by its start (the output-stream-lost kind of ui/src/i18n/commandError.ts).
constexpr const char* kStreamLost =
    "Output stream error: the sound server or device stopped taking audio.";

// Stores the text in the active slot as well, because select_slot copies the slot's own error back
// and would otherwise lose it. Pausing leaves the playhead alone, so the next play goes on from
// there. Call with the runtime lock held.
void record_stream_error(PlaybackRuntime& r, const std::string& text) {
  r.last_error = text;
  r.active().last_error = text;
  r.status = PlaybackStatus::Paused;
}

// Must list the same formats as render_buffer handles; open_stream turns down the others before a
// stream is built.
bool renderable(SampleFormat format) {
  return format == SampleFormat::F32 || format == SampleFormat::F64 ||
         format == SampleFormat::I16 || format == SampleFormat::U16;
}

}  // namespace

// The watch thread is the last member to be initialised, so the mutex, clock and runtime it uses
// exist before it starts. The relay's callback shares ownership of the runtime and does not touch
// the engine.
PlaybackEngine::PlaybackEngine(std::shared_ptr<AudioOutput> output,
                               std::chrono::milliseconds idle_grace, StreamClock clock)
    : runtime_(std::make_shared<SharedRuntime>()),
      output_(std::move(output)),
      errors_([runtime = runtime_](const std::string& error) {
        const std::string text = "Output stream error: " + error;
        runtime->with([&text](PlaybackRuntime& r) { record_stream_error(r, text); });
      }),
      idle_grace_(idle_grace),
      clock_(clock ? std::move(clock) : StreamClock(&std::chrono::steady_clock::now)),
      stream_watch_([this] { watch_stream(); }) {}

PlaybackEngine::~PlaybackEngine() {
  {
    // Set under the lock so that the watch cannot test the flag, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(stream_mutex_);
    closing_ = true;
  }
  stream_changed_.notify_all();
  stream_watch_.join();
}

PlaybackState PlaybackEngine::state() {
  return runtime_->with([](PlaybackRuntime& r) { return r.snapshot(); });
}

PlaybackState PlaybackEngine::clear_slot(PlaybackSlotId id) {
  std::shared_ptr<const PlaybackSource> dropped;  // released after the lock
  std::unique_ptr<Resampler> dropped_resampler;
  return runtime_->with([&](PlaybackRuntime& r) {
    PlaybackSlot& slot = r.slot(id);
    // Moved out so that a large sample buffer is not freed while the renderer could need the lock.
    dropped = std::move(slot.source);
    dropped_resampler = std::move(slot.resampler);
    slot.loaded_path.reset();
    slot.last_error.reset();
    slot.position_frames = 0.0;
    slot.status = PlaybackSlotStatus::Empty;
    ++slot.load_generation;  // a load still running for this slot no longer lands
    // Clearing the inactive slot leaves the transport and the shown error as they are.
    if (id == r.active_slot) {
      r.status = PlaybackStatus::Stopped;
      r.last_error.reset();
    }
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::set_volume(float volume) {
  return runtime_->with([&](PlaybackRuntime& r) {
    r.active().volume = clamp_volume(volume);
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::set_slot_volume(PlaybackSlotId id, float volume) {
  return runtime_->with([&](PlaybackRuntime& r) {
    r.slot(id).volume = clamp_volume(volume);
    return r.snapshot();
  });
}

// Each slot keeps its own playhead and the transport status carries over, so switching while
// playing continues in the other slot from where that one stood. Switching to a slot without a
// source stops the transport.
PlaybackState PlaybackEngine::select_slot(PlaybackSlotId id) {
  return runtime_->with([&](PlaybackRuntime& r) {
    if (id != r.active_slot) {
      r.active_slot = id;
      if (!r.active().source) {
        r.status = PlaybackStatus::Stopped;
      }
    }
    r.last_error = r.active().last_error;
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::set_loudness_match_enabled(bool enabled) {
  return runtime_->with([&](PlaybackRuntime& r) {
    // No gain is stored: snapshot works it out from both slots, so switching this off restores the
    // full level without undoing anything.
    r.loudness_match_enabled = enabled;
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::play() {
  // Done before the runtime lock is taken, to keep the lock order. If no stream can be opened this
  // throws, and the transport status is not changed. An empty slot opens a stream too, which the
  // idle grace later closes.
  ensure_stream();
  return runtime_->with([](PlaybackRuntime& r) {
    PlaybackSlot& slot = r.active();
    if (!slot.source) {
      r.status = PlaybackStatus::Stopped;
      r.last_error = slot.last_error;
    } else {
      // A playhead at the end has nothing left to play, so play starts over.
      if (slot.position_frames >= static_cast<double>(slot.source->frames())) {
        slot.position_frames = 0.0;
      }
      slot.last_error.reset();
      r.status = PlaybackStatus::Playing;
      r.last_error.reset();
    }
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::pause() {
  return runtime_->with([](PlaybackRuntime& r) {
    // A stopped transport stays Stopped rather than turning into Paused.
    if (r.status == PlaybackStatus::Playing) {
      r.status = PlaybackStatus::Paused;
    }
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::stop() {
  return runtime_->with([](PlaybackRuntime& r) {
    if (r.active().source) {
      r.status = PlaybackStatus::Stopped;
      r.active().position_frames = 0.0;
    }
    return r.snapshot();
  });
}

// The playhead counts source frames, not output frames: 2.5 s in a 48000 Hz file is frame 120000,
// whatever the device runs at. The transport status does not change.
PlaybackState PlaybackEngine::seek(double position_seconds) {
  return runtime_->with([&](PlaybackRuntime& r) {
    PlaybackSlot& slot = r.active();
    if (slot.source) {
      // NaN is tested first because std::max would hand it back: its comparison with 0 is false.
      const double seconds = std::isnan(position_seconds) ? 0.0 : std::max(position_seconds, 0.0);
      const double frames = seconds * static_cast<double>(slot.source->sample_rate);
      slot.position_frames = std::min(frames, static_cast<double>(slot.source->frames()));
    }
    return r.snapshot();
  });
}

PlaybackEngine::LoadTicket PlaybackEngine::begin_load(PlaybackSlotId id) {
  return runtime_->with([&](PlaybackRuntime& r) {
    // Raising the number makes every earlier ticket for this slot stale, and the new ticket
    // carries the raised value.
    return LoadTicket{id, ++r.slot(id).load_generation};
  });
}

// Works in three steps: check the ticket and announce the load under the lock, measure and build
// the resampler without it, then check the ticket again and install. The second check is needed
// because a newer load or a clear may have come in while measuring.
template <class Measure>
PlaybackState PlaybackEngine::load_measured(const LoadTicket& ticket, Measure&& measure) {
  std::uint32_t output_rate = 0;
  const bool current = runtime_->with([&](PlaybackRuntime& r) {
    if (r.slot(ticket.slot).load_generation != ticket.generation) {
      return false;
    }
    // A count and not a flag, since loads for both slots can overlap and the first to finish must
    // not end the silence for the other.
    ++r.loads_measuring;
    output_rate = r.output_sample_rate;
    return true;
  });
  if (!current) {
    return state();  // a newer request owns the slot; this audio is dropped
  }

  // The output stays silent until the count drops again, also when measuring fails.
  struct MeasuringMark {
    SharedRuntime* shared;
    ~MeasuringMark() {
      // Null once the final step has lowered the count itself, so it is not lowered twice.
      if (shared == nullptr) {
        return;
      }
      try {
        shared->with([](PlaybackRuntime& r) { --r.loads_measuring; });
      } catch (...) {
        // Poisoned: the output is silent for good anyway.
      }
    }
  } mark{runtime_.get()};

  std::optional<PlaybackSource> measured = measure();
  std::shared_ptr<const PlaybackSource> source;
  std::unique_ptr<Resampler> resampler;
  if (measured) {
    source = std::make_shared<const PlaybackSource>(std::move(*measured));
    // Built here because making a resampler under the lock would hold up the renderer; the rate is
    // the one read at the start.
    resampler = resampler_for(*source, output_rate);
  }
  std::shared_ptr<const PlaybackSource> replaced;  // all released after the lock
  std::vector<std::unique_ptr<Resampler>> dropped;
  return runtime_->with([&](PlaybackRuntime& r) {
    // Lowered in the same hold of the lock that installs the source, so the renderer cannot play a
    // moment of the old file in between.
    --r.loads_measuring;
    mark.shared = nullptr;
    PlaybackSlot& slot = r.slot(ticket.slot);
    // With nothing measured, or a ticket gone stale, the slot keeps what it has.
    if (!source || slot.load_generation != ticket.generation) {
      return r.snapshot();
    }
    replaced = std::move(slot.source);
    dropped.push_back(std::move(slot.resampler));
    slot.loaded_path = source->decoded_path;
    slot.source = std::move(source);
    slot.resampler = std::move(resampler);
    r.prepare_resamplers(dropped);  // the output's rate changed while measuring
    slot.status = PlaybackSlotStatus::Ready;
    slot.position_frames = 0.0;
    slot.last_error.reset();
    // A load into the inactive slot lets the active one play on.
    if (ticket.slot == r.active_slot) {
      r.status = PlaybackStatus::Stopped;
      r.last_error.reset();
    }
    return r.snapshot();
  });
}

PlaybackState PlaybackEngine::load_slot(const LoadTicket& ticket, pcm::PcmAudio audio) {
  return load_measured(
      ticket, [&] { return std::optional<PlaybackSource>(measure_source(std::move(audio))); });
}

// The decode error is carried out of the measuring step and recorded afterwards, when the load no
// longer counts as measuring. Other exceptions pass through to the caller, and the mark still
// lowers the count.
PlaybackState PlaybackEngine::load_file(const LoadTicket& ticket, const std::string& path) {
  std::optional<pcm::PcmDecodeError> failure;
  PlaybackState state = load_measured(ticket, [&]() -> std::optional<PlaybackSource> {
    try {
      return load_source(path);
    } catch (pcm::PcmDecodeError& error) {
      failure = std::move(error);
      return std::nullopt;
    }
  });
  if (failure) {
    return load_slot_error(ticket, path, *failure);
  }
  return state;
}

PlaybackState PlaybackEngine::load_slot_error(const LoadTicket& ticket, const std::string& path,
                                              const pcm::PcmDecodeError& error) {
  std::shared_ptr<const PlaybackSource> replaced;
  std::unique_ptr<Resampler> dropped;
  return runtime_->with([&](PlaybackRuntime& r) {
    PlaybackSlot& slot = r.slot(ticket.slot);
    // The lock was free since the decode failed, so a newer request may own the slot by now.
    if (slot.load_generation != ticket.generation) {
      return r.snapshot();
    }
    // A failed load also removes the file that was there before; the slot then shows the failed
    // path with its error.
    replaced = std::move(slot.source);
    dropped = std::move(slot.resampler);
    slot.status = status_for(error.kind());
    slot.loaded_path = path;
    slot.last_error = error.what();
    slot.position_frames = 0.0;
    if (ticket.slot == r.active_slot) {
      r.status = PlaybackStatus::Stopped;
      r.last_error = error.what();
    }
    return r.snapshot();
  });
}

// Leaves an open stream behind or throws. The stream and its watchdog are set and reset together,
// so a non-null stream means the watchdog may be used.
void PlaybackEngine::ensure_stream() {
  std::lock_guard lock(stream_mutex_);
  if (stream_poisoned_) {
    throw PlaybackError(PlaybackError::Kind::Internal, kStreamLockPoisoned);
  }
  const auto now = clock_();
  // Set before the transport plays, so the watch never closes the stream in between.
  last_heard_ = now;
  if (stream_ && watchdog_->look(now) != StreamWatchdog::Verdict::Alive) {
    close_stream();  // lost while nothing played: this play gets a fresh one
  }
  if (stream_) {
    return;
  }
  try {
    auto watchdog = std::make_shared<StreamWatchdog>(kStreamSilenceLimit, now);
    // Kept in a local watchdog until the stream is open, so a failed opening leaves both members
    // null and the next play can try again.
    stream_ = open_stream(watchdog);
    watchdog_ = std::move(watchdog);
  } catch (const PlaybackError&) {
    throw;
  } catch (...) {
    // A PlaybackError is an expected refusal and may be retried; anything else makes every later
    // play fail with the poisoned text.
    stream_poisoned_ = true;
    throw;
  }
  // Wakes the watch, which sleeps without a time limit while there is no stream.
  stream_changed_.notify_all();
}

void PlaybackEngine::close_stream() {
  // Closing waits for a running callback, which never takes the stream lock.
  stream_.reset();
  watchdog_.reset();
}

void PlaybackEngine::record_lost_stream() {
  try {
    runtime_->with([](PlaybackRuntime& r) {
      // A paused or stopped transport shows no error: the stream is just closed, and the next play
      // opens another.
      if (r.status == PlaybackStatus::Playing) {
        record_stream_error(r, kStreamLost);
      }
    });
  } catch (const PlaybackError&) {
    // Poisoned: nothing is shown any more.
  }
}

void PlaybackEngine::watch_stream() {
  // With the default limits this is min(5000 / 5, 1000 / 4) = 250 ms. The floor of 1 ms matters
  // for a grace under 5 ms, where the division gives 0 and the loop would spin.
  const auto look_every =
      std::max(std::min(idle_grace_ / 5, kStreamSilenceLimit / 4), std::chrono::milliseconds(1));
  std::unique_lock lock(stream_mutex_);
  while (!closing_) {
    if (!stream_) {
      stream_changed_.wait(lock, [this] { return closing_ || stream_ != nullptr; });
      continue;
    }
    // The wait gives up the lock, so play can use the stream meanwhile. It ends early for closing
    // alone; the state is therefore tested again below.
    stream_changed_.wait_for(lock, look_every, [this] { return closing_; });
    if (closing_ || !stream_) {
      continue;
    }
    const auto now = clock_();
    const StreamWatchdog::Verdict verdict = watchdog_->look(now);
    if (verdict != StreamWatchdog::Verdict::Alive) {
      // A failure was recorded by the error relay; silence is recorded here.
      if (verdict == StreamWatchdog::Verdict::Silent) {
        record_lost_stream();
      }
      close_stream();
      continue;
    }
    bool playing = false;
    try {
      playing =
          runtime_->with([](PlaybackRuntime& r) { return r.status == PlaybackStatus::Playing; });
    } catch (const PlaybackError&) {
      // Poisoned: the output is silent for good, nothing keeps the stream.
    }
    // Each look that finds the transport playing restarts the grace. At 250 ms a look and a grace
    // of 5000 ms, the stream closes about twenty looks after the last one that saw it playing.
    if (playing) {
      last_heard_ = now;
    } else if (now - last_heard_ >= idle_grace_) {
      close_stream();
    }
  }
}

// Picks the device and its format, readies the runtime for them, then builds and starts the
// stream. Runs under the stream lock and takes the runtime lock briefly inside it. Device failures
// are rethrown as PlaybackError with a text for the page.
std::unique_ptr<OutputStream> PlaybackEngine::open_stream(
    const std::shared_ptr<StreamWatchdog>& watchdog) {
  std::unique_ptr<OutputDevice> device = output_ ? output_->default_output_device() : nullptr;
  if (!device) {
    throw PlaybackError(PlaybackError::Kind::NoOutputDevice,
                        "No default output audio device is available.");
  }
  OutputConfig config;
  try {
    config = device->default_config();
  } catch (const OutputFailure& failure) {
    throw PlaybackError(PlaybackError::Kind::OutputDevice,
                        std::string("Could not read default output config: ") + failure.what());
  }
  // Files that share a rate the device also takes play at that rate, with nothing to convert.
  const std::optional<std::uint32_t> own_rate =
      runtime_->with([](PlaybackRuntime& r) { return r.shared_source_rate(); });
  // With both files at 44100 Hz and a device default of 48000 Hz, the device is asked for 44100. A
  // format that cannot be rendered is not worth asking about, as it is refused below.
  if (own_rate && *own_rate != config.sample_rate && renderable(config.format)) {
    OutputConfig own = config;
    own.sample_rate = *own_rate;
    try {
      if (device->accepts(own)) {
        config = own;
      }
    } catch (const OutputFailure&) {
      // Asking failed: the default rate it is.
    }
  }
  std::vector<std::unique_ptr<Resampler>> dropped;
  // Must come before the stream starts, so that the first callback finds the right rate, channel
  // count and resamplers.
  runtime_->with([&](PlaybackRuntime& r) {
    r.output_sample_rate = config.sample_rate;
    r.output_channels = config.channels;
    r.last_error.reset();
    r.prepare_resamplers(dropped);
  });
  if (!renderable(config.format)) {
    throw PlaybackError(
        PlaybackError::Kind::OutputDevice,
        "Unsupported output sample format: " + std::string(sample_format_name(config.format)));
  }
  std::unique_ptr<OutputStream> stream;
  try {
    // The callbacks own shares of the runtime and the watchdog but hold the relay by plain
    // pointer, so the stream has to be destroyed before the relay; the member order in the class
    // sees to that.
    stream = device->build_stream(
        config,
        [runtime = runtime_, watchdog](OutputBuffer buffer) {
          // Noted before rendering, so the request itself counts as a sign of life however long
          // the rendering takes.
          watchdog->heard();
          render_buffer(*runtime, buffer);
        },
        [relay = &errors_, watchdog](std::string_view error) {
          // The watchdog learns of the failure so that the next look closes the stream; the relay
          // carries the text to the runtime.
          watchdog->fail();
          relay->report(error);
        });
  } catch (const OutputFailure& failure) {
    throw PlaybackError(PlaybackError::Kind::OutputDevice,
                        std::string("Could not create output stream: ") + failure.what());
  }
  try {
    // If starting fails, the local stream is destroyed on the way out and the engine keeps none.
    stream->start();
  } catch (const OutputFailure& failure) {
    throw PlaybackError(PlaybackError::Kind::OutputDevice,
                        std::string("Could not start output stream: ") + failure.what());
  }
  return stream;
}

}  // namespace quenbar::audio::playback
