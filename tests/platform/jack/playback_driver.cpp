// The player on the real sound output, driven line by line from standard input, so a script
// can take the sound server away under it. Commands: load (a minute of tone into slot a),
// play, pause, stop, state; each answers the player's state as one line of JSON, or
// "error: TEXT" when the command fails. End of input ends the program.
#include <iostream>
#include <string>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "core/json/writer.hpp"
#include "platform/audio/portaudio_output.hpp"

namespace {

namespace playback = quenbar::audio::playback;

quenbar::audio::pcm::PcmAudio a_minute_of_tone() {
  quenbar::audio::pcm::PcmAudio audio;
  audio.path = "/tone.wav";
  audio.sample_rate = 48000;
  audio.channels = 2;
  audio.samples.assign(48000 * 2 * 60, 0.05f);
  return audio;
}

playback::PlaybackState run(playback::PlaybackEngine& engine, const std::string& command) {
  if (command == "load") {
    return engine.load_slot(playback::PlaybackSlotId::A, a_minute_of_tone());
  }
  if (command == "play") {
    return engine.play();
  }
  if (command == "pause") {
    return engine.pause();
  }
  if (command == "stop") {
    return engine.stop();
  }
  return engine.state();
}

}  // namespace

int main() {
  playback::PlaybackEngine engine(quenbar::platform::audio::make_portaudio_output());
  std::string command;
  while (std::getline(std::cin, command)) {
    try {
      std::cout << quenbar::json::write_compact(quenbar::json::write(run(engine, command)))
                << std::endl;
    } catch (const std::exception& error) {
      std::cout << "error: " << error.what() << std::endl;
    }
  }
  return 0;
}
