// What the player costs the process while nothing plays, through the real sound output
// (PortAudio on the default device; run it against a paced server, see playback_idle.sh):
// the CPU share of one core over a quiet spell before any play, and again once a play of one
// second has ended and the idle grace has passed. With a grace longer than the run the stream
// is never closed, which is how the player behaved before it closed idle streams.
//
// Usage: playback_idle_bench GRACE_SECONDS [QUIET_SECONDS]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "platform/audio/portaudio_output.hpp"

namespace {

namespace playback = quenbar::audio::playback;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's share of one core while it sleeps for the given time, in percent.
double idle_share(double seconds) {
  const double before = cpu_seconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return 100.0 * (cpu_seconds() - before) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GRACE_SECONDS [QUIET_SECONDS]\n", argv[0]);
    return 2;
  }
  const double grace = std::atof(argv[1]);
  const double quiet = argc > 2 ? std::atof(argv[2]) : 10.0;
  playback::PlaybackEngine engine(
      quenbar::platform::audio::make_portaudio_output(),
      std::chrono::milliseconds(static_cast<long long>(grace * 1000.0)));
  quenbar::audio::pcm::PcmAudio audio;
  audio.path = "/tone.wav";
  audio.sample_rate = 48000;
  audio.channels = 2;
  audio.samples.assign(48000 * 2, 0.1f);
  engine.load_slot(playback::PlaybackSlotId::A, std::move(audio));

  const double before_play = idle_share(quiet);
  engine.play();
  while (engine.state().status == playback::PlaybackStatus::Playing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  engine.stop();
  const bool closing = grace < quiet * 10;
  if (closing) {
    std::this_thread::sleep_for(std::chrono::duration<double>(grace + 1.5));
  }
  const double after_stop = idle_share(quiet);
  std::printf("grace %6.1f s   idle before any play %6.3f %%   after play + stop %6.3f %%%s\n",
              grace, before_play, after_stop, closing ? "" : "   (stream kept open)");
  return 0;
}
