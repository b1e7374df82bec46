#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/audio_output.hpp"
#include "core/audio/playback/playback_state.hpp"
#include "core/audio/playback/shared_runtime.hpp"
#include "core/audio/playback/stream_error_relay.hpp"
#include "core/audio/playback/stream_watchdog.hpp"

namespace quenbar::audio::playback {

// The application-wide A/B player: two slots of decoded audio, one of them active and
// audible, a volume and a playhead per slot, one transport, and loudness matching that
// turns the louder slot down to the quieter one's integrated loudness.
//
// It plays through one output stream on the default device of the AudioOutput it was made
// with, opened by play. Once nothing has played for the idle grace the stream is closed, so
// the sound device and the process go idle; the next play opens it again. The grace keeps
// A/B switching, pausing and quick replays on the open stream. Every operation answers the
// whole state; failures are PlaybackError with the texts the page shows. Operations may be
// called from any thread.
class PlaybackEngine {
 public:
  // output: the platform's sound system; without one, play answers that there is no device.
  // clock: what the grace and the stream watch are measured by; none: the steady clock.
  explicit PlaybackEngine(std::shared_ptr<AudioOutput> output = nullptr,
                          std::chrono::milliseconds idle_grace = kStreamIdleGrace,
                          StreamClock clock = nullptr);
  ~PlaybackEngine();
  PlaybackEngine(const PlaybackEngine&) = delete;
  PlaybackEngine& operator=(const PlaybackEngine&) = delete;

  PlaybackState state();
  PlaybackState clear_slot(PlaybackSlotId slot);
  // Volumes are limited to 0..1.5.
  PlaybackState set_volume(float volume);
  PlaybackState set_slot_volume(PlaybackSlotId slot, float volume);
  PlaybackState select_slot(PlaybackSlotId slot);
  PlaybackState set_loudness_match_enabled(bool enabled);
  PlaybackState play();
  PlaybackState pause();
  PlaybackState stop();
  // Limited to 0..the end; not a number counts as 0.
  PlaybackState seek(double position_seconds);

  // Loading is split so that the newest request for a slot wins: the request takes a ticket
  // before decoding, and a completion whose ticket is no longer the slot's newest is dropped
  // (answering the current state). The file is measured outside the lock; meanwhile the
  // output is silent and the playheads hold.
  struct LoadTicket {
    PlaybackSlotId slot = PlaybackSlotId::A;
    std::uint64_t generation = 0;
  };
  LoadTicket begin_load(PlaybackSlotId slot);
  // Decodes and measures the file at path (as received: it is trimmed here) for the ticket's
  // slot, then loads it as load_slot does; a file that cannot be decoded is recorded as
  // load_slot_error does, with the path as received. Blocking: decodes on the calling thread.
  PlaybackState load_file(const LoadTicket& ticket, const std::string& path);
  PlaybackState load_slot(const LoadTicket& ticket, pcm::PcmAudio audio);
  // A file that could not be decoded: reported through the slot, never as a failure.
  PlaybackState load_slot_error(const LoadTicket& ticket, const std::string& path,
                                const pcm::PcmDecodeError& error);
  PlaybackState load_slot(PlaybackSlotId slot, pcm::PcmAudio audio) {
    return load_slot(begin_load(slot), std::move(audio));
  }
  PlaybackState load_slot_error(PlaybackSlotId slot, const std::string& path,
                                const pcm::PcmDecodeError& error) {
    return load_slot_error(begin_load(slot), path, error);
  }

  // The state the renderer reads; for tests that render without a device.
  SharedRuntime& runtime() { return *runtime_; }

  static constexpr std::chrono::milliseconds kStreamIdleGrace{5000};
  // A stream that has not asked for audio this long is taken as lost. Devices ask every few
  // to a few hundred milliseconds, even at their most relaxed latency.
  static constexpr std::chrono::milliseconds kStreamSilenceLimit{1000};

 private:
  // Runs measure() (which gives the measured source, or nothing) with the output silent,
  // unless the ticket is stale, and installs what it gives in the ticket's slot.
  template <class Measure>
  PlaybackState load_measured(const LoadTicket& ticket, Measure&& measure);
  void ensure_stream();
  std::unique_ptr<OutputStream> open_stream(const std::shared_ptr<StreamWatchdog>& watchdog);
  // The stream watch's thread: while a stream is open, looks at it and the transport a few
  // times a second; closes the stream once nothing has played for the whole grace, or at once
  // when the stream is lost.
  void watch_stream();
  // Under the stream lock.
  void close_stream();
  // A stream lost while playing: the error is shown and the transport pauses.
  void record_lost_stream();

  std::shared_ptr<SharedRuntime> runtime_;
  std::shared_ptr<AudioOutput> output_;
  StreamErrorRelay errors_;
  // Lock order: stream lock, then the runtime lock; never the other way round.
  std::mutex stream_mutex_;
  bool stream_poisoned_ = false;
  std::chrono::milliseconds idle_grace_;
  StreamClock clock_;
  // Under the stream lock: when the transport was last seen playing (or play was asked).
  std::chrono::steady_clock::time_point last_heard_;
  std::condition_variable stream_changed_;
  bool closing_ = false;
  std::shared_ptr<StreamWatchdog> watchdog_;  // the open stream's; its callbacks share it
  std::unique_ptr<OutputStream> stream_;      // stopped before the relay goes
  std::thread stream_watch_;                  // declared last: joined before anything else goes
};

}  // namespace quenbar::audio::playback
