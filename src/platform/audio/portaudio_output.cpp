#include "platform/audio/portaudio_output.hpp"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <pa_jack.h>
#include <portaudio.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>

namespace quenbar::platform::audio {
namespace {

namespace playback = ::quenbar::audio::playback;

// ALSA and JACK print to stderr while PortAudio probes them; none of it is for the user.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
void quiet_jack(const char*) {}

std::string pa_text(PaError error) {
  return Pa_GetErrorText(error);
}

// Starting and ending PortAudio must not overlap, whichever threads the last owners are on.
std::mutex& session_mutex() {
  static std::mutex mutex;
  return mutex;
}

// PortAudio's JACK host API keeps a client on the JACK server it found when it started, and
// ending PortAudio once that server has gone fails an assertion inside PortAudio, which aborts
// the process. A client of our own, opened right after PortAudio on the same server, hears when
// the server goes; before PortAudio is ended, the server is also asked whether it still knows
// PortAudio's client, which a restarted server does not.
class JackServerWatch {
 public:
  JackServerWatch() : client_(jack_client_open("quenbar-watch", JackNoStartServer, nullptr)) {
    if (client_ != nullptr) {
      jack_on_shutdown(client_, &on_shutdown, this);
    }
  }
  ~JackServerWatch() {
    if (client_ != nullptr && !gone_) {
      jack_client_close(client_);
    }  // a client of a server that went away is left as it is: closing it only fails
  }
  JackServerWatch(const JackServerWatch&) = delete;
  JackServerWatch& operator=(const JackServerWatch&) = delete;

  // Whether the server still runs and still holds the named client.
  bool still_holds(const char* name) {
    if (client_ == nullptr || gone_ || name == nullptr || *name == '\0') {
      return false;
    }
    char* uuid = jack_get_uuid_for_client_name(client_, name);
    if (uuid == nullptr) {
      return false;
    }
    jack_free(uuid);
    return !gone_;
  }

 private:
  static void on_shutdown(void* self) { static_cast<JackServerWatch*>(self)->gone_ = true; }

  jack_client_t* client_;
  std::atomic<bool> gone_ = false;
};

// Set once PortAudio was left running because ending it could abort the process: from then on
// it stays up for the process (PortAudio counts its starts, so later sessions only count up and
// down) and its JACK host API, whose client is gone, is never asked anything again.
bool& portaudio_kept() {
  static bool kept = false;
  return kept;
}

// A client name JACK refuses (too long by one) that PortAudio still takes: its JACK host API
// then fails to connect and stays out, cleanly.
constexpr char kNoJackClient[] = "quenbar-portaudio-without-its-jack-host-api-where-alsa-plays-it-";
static_assert(sizeof(kNoJackClient) - 1 == 64);

// PortAudio started while any device or stream made from it lives: with the last one gone it
// ends, so no sound server client or device stays open while nothing plays.
//
// PortAudio's JACK host API aborts the process when its server misbehaves: starting while the
// server refuses part of the start, or ending once the server has gone, fails an assertion
// inside it. The default output is ALSA's wherever ALSA has one (a JACK server is reached
// through its ALSA plugin then), so PortAudio starts without its JACK host API first, and again
// with it only when no default output showed. With it, the server is watched so PortAudio is
// not ended after the server went away.
class PortAudioSession {
 public:
  PortAudioSession() {
    std::lock_guard lock(session_mutex());
    snd_lib_error_set_handler(&quiet_alsa);
    jack_set_error_function(&quiet_jack);
    jack_set_info_function(&quiet_jack);
    if (portaudio_kept()) {
      error_ = Pa_Initialize();  // only counts up: the running PortAudio is used as it is
      return;
    }
    PaJack_SetClientName(kNoJackClient);
    error_ = Pa_Initialize();
    if (error_ != paNoError || Pa_GetDefaultOutputDevice() != paNoDevice) {
      return;
    }
    Pa_Terminate();  // safe: no JACK client in it
    PaJack_SetClientName("quenbar");
    error_ = Pa_Initialize();
    if (error_ != paNoError || Pa_HostApiTypeIdToHostApiIndex(paJACK) < 0) {
      return;
    }
    // Read while the server surely holds PortAudio's client: once it has gone, asking
    // PortAudio for the name reads freed memory.
    const char* name = nullptr;
    if (PaJack_GetClientName(&name) == paNoError && name != nullptr) {
      jack_client_name_ = name;
    }
    jack_ = std::make_unique<JackServerWatch>();
  }
  ~PortAudioSession() {
    std::lock_guard lock(session_mutex());
    if (error_ != paNoError || portaudio_kept()) {
      return;
    }
    if (jack_ && !jack_->still_holds(jack_client_name_.c_str())) {
      portaudio_kept() = true;
      return;
    }
    Pa_Terminate();
  }
  PortAudioSession(const PortAudioSession&) = delete;
  PortAudioSession& operator=(const PortAudioSession&) = delete;

  bool ready() const { return error_ == paNoError; }

 private:
  PaError error_;
  std::string jack_client_name_;
  std::unique_ptr<JackServerWatch> jack_;  // only while PortAudio holds a JACK client
};

class PortAudioStream final : public playback::OutputStream {
 public:
  PortAudioStream(std::shared_ptr<PortAudioSession> session, std::uint16_t channels,
                  playback::SampleFormat format, playback::RenderCallback render,
                  playback::ErrorCallback on_error)
      : session_(std::move(session)),
        channels_(channels),
        format_(format),
        render_(std::move(render)),
        on_error_(std::move(on_error)) {}

  ~PortAudioStream() override {
    if (stream_ == nullptr) {
      return;
    }
    closing_ = true;
    Pa_CloseStream(stream_);  // stops it first, waiting for the callback to return
  }

  void open(PaDeviceIndex device, double sample_rate) {
    PaStreamParameters output{};
    output.device = device;
    output.channelCount = channels_;
    output.sampleFormat = format_ == playback::SampleFormat::I16 ? paInt16 : paFloat32;
    // The device's relaxed latency: through PipeWire or PulseAudio the low one underruns often.
    output.suggestedLatency = Pa_GetDeviceInfo(device)->defaultHighOutputLatency;
    const PaError opened = Pa_OpenStream(&stream_, nullptr, &output, sample_rate,
                                         paFramesPerBufferUnspecified, paNoFlag, &on_buffer, this);
    if (opened != paNoError) {
      stream_ = nullptr;
      throw playback::OutputFailure(pa_text(opened));
    }
    Pa_SetStreamFinishedCallback(stream_, &on_finished);
  }

  void start() override {
    const PaError started = Pa_StartStream(stream_);
    if (started != paNoError) {
      throw playback::OutputFailure(pa_text(started));
    }
  }

 private:
  // Underruns are not errors: the next buffer simply follows.
  static int on_buffer(const void*, void* output, unsigned long frames,
                       const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* user) {
    auto* self = static_cast<PortAudioStream*>(user);
    const std::size_t samples = static_cast<std::size_t>(frames) * self->channels_;
    if (self->format_ == playback::SampleFormat::I16) {
      self->render_(std::span<std::int16_t>(static_cast<std::int16_t*>(output), samples));
    } else {
      self->render_(std::span<float>(static_cast<float*>(output), samples));
    }
    return paContinue;
  }

  // The stream only ever ends by itself when the device failed or went away.
  static void on_finished(void* user) {
    auto* self = static_cast<PortAudioStream*>(user);
    if (!self->closing_) {
      self->on_error_("the audio device stopped the stream");
    }
  }

  std::shared_ptr<PortAudioSession> session_;
  std::uint16_t channels_;
  playback::SampleFormat format_;
  playback::RenderCallback render_;
  playback::ErrorCallback on_error_;
  PaStream* stream_ = nullptr;
  std::atomic<bool> closing_ = false;
};

class PortAudioDevice final : public playback::OutputDevice {
 public:
  PortAudioDevice(std::shared_ptr<PortAudioSession> session, PaDeviceIndex index)
      : session_(std::move(session)), index_(index) {}

  playback::OutputConfig default_config() override {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index_);
    if (info == nullptr || info->maxOutputChannels < 1 || !(info->defaultSampleRate > 0.0)) {
      throw playback::OutputFailure("the audio device reports no output configuration");
    }
    playback::OutputConfig config;
    config.sample_rate = static_cast<std::uint32_t>(std::lround(info->defaultSampleRate));
    config.channels = static_cast<std::uint16_t>(info->maxOutputChannels >= 2 ? 2 : 1);
    config.format = playback::SampleFormat::F32;
    if (!supports(info, config, paFloat32)) {
      config.format = supports(info, config, paInt16) ? playback::SampleFormat::I16
                                                      : playback::SampleFormat::I32;
    }
    return config;
  }

  bool accepts(const playback::OutputConfig& config) override {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index_);
    return info != nullptr &&
           supports(info, config,
                    config.format == playback::SampleFormat::I16 ? paInt16 : paFloat32);
  }

  std::unique_ptr<playback::OutputStream> build_stream(const playback::OutputConfig& config,
                                                       playback::RenderCallback render,
                                                       playback::ErrorCallback on_error) override {
    auto stream = std::make_unique<PortAudioStream>(session_, config.channels, config.format,
                                                    std::move(render), std::move(on_error));
    stream->open(index_, static_cast<double>(config.sample_rate));
    return stream;
  }

 private:
  bool supports(const PaDeviceInfo* info, const playback::OutputConfig& config,
                PaSampleFormat format) const {
    PaStreamParameters output{};
    output.device = index_;
    output.channelCount = config.channels;
    output.sampleFormat = format;
    output.suggestedLatency = info->defaultHighOutputLatency;
    return Pa_IsFormatSupported(nullptr, &output, static_cast<double>(config.sample_rate)) ==
           paFormatIsSupported;
  }

  std::shared_ptr<PortAudioSession> session_;
  PaDeviceIndex index_;
};

class PortAudioOutput final : public playback::AudioOutput {
 public:
  std::unique_ptr<playback::OutputDevice> default_output_device() override {
    std::lock_guard lock(mutex_);
    std::shared_ptr<PortAudioSession> session = session_.lock();
    if (!session) {
      session = std::make_shared<PortAudioSession>();
    }
    if (!session->ready()) {
      return nullptr;  // the next request tries again
    }
    const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
    if (index == paNoDevice) {
      return nullptr;  // no sound card: PortAudio gives no error text for this
    }
    session_ = session;
    return std::make_unique<PortAudioDevice>(std::move(session), index);
  }

 private:
  std::mutex mutex_;
  std::weak_ptr<PortAudioSession> session_;
};

}  // namespace

std::shared_ptr<playback::AudioOutput> make_portaudio_output() {
  return std::make_shared<PortAudioOutput>();
}

}  // namespace quenbar::platform::audio
