#pragma once

#include <memory>

#include "core/audio/playback/audio_output.hpp"

namespace quenbar::platform::audio {

// The player's sound output on Linux: PortAudio's default output device (PipeWire, PulseAudio
// or plain ALSA behind it). The default configuration is the device's default rate, two
// channels where the device has them (else its own count), and the first of f32 and i16 it
// takes (PortAudio offers no f64 or u16). PortAudio is started at the request for the device,
// with ALSA's and JACK's console messages silenced, and ended with the last stream. Its JACK
// host API is started only where ALSA has no default output; then PortAudio is not ended once
// the JACK server it found has gone (ending it would abort) and stays up for the process.
std::shared_ptr<::quenbar::audio::playback::AudioOutput> make_portaudio_output();

}  // namespace quenbar::platform::audio
