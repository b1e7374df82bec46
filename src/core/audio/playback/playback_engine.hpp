#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/audio_output.hpp"
#include "core/audio/playback/playback_state.hpp"
#include "core/audio/playback/shared_runtime.hpp"
#include "core/audio/playback/stream_error_relay.hpp"

namespace quenbar::audio::playback {

// The application-wide A/B player: two slots of decoded audio, one of them active and
// audible, a volume and a playhead per slot, one transport, and loudness matching that
// turns the louder slot down to the quieter one's integrated loudness.
//
// It plays through one output stream on the default device of the AudioOutput it was made
// with, opened at the first successful play and kept for the life of the player. Every
// operation answers the whole state; failures are PlaybackError with the texts the page
// shows. Operations may be called from any thread.
class PlaybackEngine {
 public:
  // output: the platform's sound system; without one, play answers that there is no device.
  explicit PlaybackEngine(std::shared_ptr<AudioOutput> output = nullptr);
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

 private:
  void ensure_stream();
  std::unique_ptr<OutputStream> open_stream();

  std::shared_ptr<SharedRuntime> runtime_;
  std::shared_ptr<AudioOutput> output_;
  StreamErrorRelay errors_;
  // Lock order: stream lock, then the runtime lock; never the other way round.
  std::mutex stream_mutex_;
  bool stream_poisoned_ = false;
  std::unique_ptr<OutputStream> stream_;  // declared last: stopped before the relay goes
};

}  // namespace quenbar::audio::playback
