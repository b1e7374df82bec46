// An output layer the test drives: one default device whose answers the test sets, and a
// stream that renders only when the test pumps it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/playback/audio_output.hpp"

namespace quenbar::audio::playback::testing {

// What the device answers. A failure text, when set, makes the matching call throw OutputFailure
// with it. The script is read at the time of the call, so a change also reaches devices and
// streams already handed out.
struct FakeDeviceScript {
  bool has_device = true;
  OutputConfig config{48000, 2, SampleFormat::F32};
  // Rates other than the default's that the device takes.
  std::vector<std::uint32_t> other_rates;
  std::optional<std::string> config_failure;
  std::optional<std::string> build_failure;
  std::optional<std::string> start_failure;
};

// Devices and streams share one State with this object through shared_ptr, so they stay usable
// after it is gone. State has room for one running stream: a later start takes over the callbacks.
class FakeOutput final : public AudioOutput {
 public:
  explicit FakeOutput(FakeDeviceScript script = {}) : state_(std::make_shared<State>()) {
    state_->script = std::move(script);
  }

  void set_script(FakeDeviceScript script) {
    std::lock_guard lock(state_->mutex);
    state_->script = std::move(script);
  }

  std::unique_ptr<OutputDevice> default_output_device() override {
    std::lock_guard lock(state_->mutex);
    // Counted before the check, so requests answered with no device count too.
    ++state_->device_requests;
    if (!state_->script.has_device) {
      return nullptr;
    }
    return std::make_unique<Device>(state_);
  }

  // Renders one buffer of the given number of samples through the started stream; empty
  // when no stream runs.
  template <class Sample>
  std::vector<Sample> pump(std::size_t samples) {
    // The lock is held while the callback renders, so a stream being destroyed on another thread
    // waits for the buffer to finish. The callback must not call back into this output, as the
    // mutex is not recursive.
    std::lock_guard lock(state_->mutex);
    if (!state_->render) {
      return {};
    }
    // Filled with a value that is not silence, so a callback that leaves the buffer alone is told
    // apart from one that writes zeros.
    std::vector<Sample> buffer(samples, Sample{123});
    state_->render(std::span<Sample>(buffer));
    return buffer;
  }

  // The stream reports a failure, as the sound system would.
  void report_error(std::string_view text) {
    // The handler runs under the same mutex the stream's destructor takes, so a handler that
    // destroyed its stream directly would deadlock; that has to happen later or on another thread.
    std::lock_guard lock(state_->mutex);
    if (state_->on_error) {
      state_->on_error(text);
    }
  }

  bool streaming() {
    std::lock_guard lock(state_->mutex);
    return static_cast<bool>(state_->render);
  }
  int streams_started() {
    std::lock_guard lock(state_->mutex);
    return state_->streams_started;
  }
  int device_requests() {
    std::lock_guard lock(state_->mutex);
    return state_->device_requests;
  }
  // The rate of the last stream built.
  std::uint32_t stream_rate() {
    std::lock_guard lock(state_->mutex);
    return state_->built_rate;
  }

 private:
  struct State {
    std::mutex mutex;
    FakeDeviceScript script;
    RenderCallback render;
    ErrorCallback on_error;
    int streams_started = 0;
    int device_requests = 0;
    std::uint32_t built_rate = 0;
  };

  class Stream final : public OutputStream {
   public:
    Stream(std::shared_ptr<State> state, RenderCallback render, ErrorCallback on_error)
        : state_(std::move(state)), render_(std::move(render)), on_error_(std::move(on_error)) {}
    ~Stream() override {
      std::lock_guard lock(state_->mutex);
      // A stream that was built but not started must not wipe the callbacks of one that is
      // running.
      if (started_) {
        state_->render = nullptr;
        state_->on_error = nullptr;
      }
    }
    void start() override {
      std::lock_guard lock(state_->mutex);
      // Thrown before anything is registered, so after a failed start the callbacks stay as they
      // were and the start is not counted.
      if (state_->script.start_failure) {
        throw OutputFailure(*state_->script.start_failure);
      }
      state_->render = render_;
      state_->on_error = on_error_;
      ++state_->streams_started;
      started_ = true;
    }

   private:
    std::shared_ptr<State> state_;
    RenderCallback render_;
    ErrorCallback on_error_;
    bool started_ = false;
  };

  class Device final : public OutputDevice {
   public:
    explicit Device(std::shared_ptr<State> state) : state_(std::move(state)) {}
    OutputConfig default_config() override {
      std::lock_guard lock(state_->mutex);
      if (state_->script.config_failure) {
        throw OutputFailure(*state_->script.config_failure);
      }
      return state_->script.config;
    }
    bool accepts(const OutputConfig& config) override {
      std::lock_guard lock(state_->mutex);
      const FakeDeviceScript& script = state_->script;
      // With a 48000 Hz default and 44100 in other_rates, both rates pass and 96000 does not. A
      // different channel count or format is refused at any rate.
      return config.channels == script.config.channels && config.format == script.config.format &&
             (config.sample_rate == script.config.sample_rate ||
              std::find(script.other_rates.begin(), script.other_rates.end(), config.sample_rate) !=
                  script.other_rates.end());
    }

    std::unique_ptr<OutputStream> build_stream(const OutputConfig& config, RenderCallback render,
                                               ErrorCallback on_error) override {
      {
        std::lock_guard lock(state_->mutex);
        if (state_->script.build_failure) {
          throw OutputFailure(*state_->script.build_failure);
        }
        // Recorded when the stream is built, so it is set even if the start then fails.
        state_->built_rate = config.sample_rate;
      }
      return std::make_unique<Stream>(state_, std::move(render), std::move(on_error));
    }

   private:
    std::shared_ptr<State> state_;
  };

  std::shared_ptr<State> state_;
};

}  // namespace quenbar::audio::playback::testing
