// A sound output that writes what would be heard into a WAV file (32-bit float), one buffer
// each time the test asks for one. Lets a test host prove the player's sound without a device.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/playback/fake_output.hpp"

namespace quenbar::audio::playback::testing {

class FileOutput final : public AudioOutput {
 public:
  // The device the player sees: the rate and channels given, 32-bit float samples.
  FileOutput(std::string path, std::uint32_t rate, std::uint16_t channels)
      : path_(std::move(path)), rate_(rate), channels_(channels) {
    FakeDeviceScript script;
    script.config = {rate, channels, SampleFormat::F32};
    device_.set_script(script);
  }

  std::unique_ptr<OutputDevice> default_output_device() override {
    return device_.default_output_device();
  }

  // Renders the given number of frames and appends them to the recording.
  void render(std::size_t frames) {
    const std::vector<float> buffer = device_.pump<float>(frames * channels_);
    samples_.insert(samples_.end(), buffer.begin(), buffer.end());
  }

  // Writes the recording; answers its path.
  std::string write() const {
    std::ofstream out(path_, std::ios::binary);
    const auto put = [&out](std::uint64_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
      }
    };
    const std::uint64_t data = samples_.size() * sizeof(float);
    out.write("RIFF", 4);
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(3, 2);  // IEEE float
    put(channels_, 2);
    put(rate_, 4);
    put(std::uint64_t{rate_} * channels_ * sizeof(float), 4);
    put(channels_ * sizeof(float), 2);
    put(32, 2);
    out.write("data", 4);
    put(data, 4);
    out.write(reinterpret_cast<const char*>(samples_.data()), static_cast<std::streamsize>(data));
    return path_;
  }

 private:
  std::string path_;
  std::uint32_t rate_;
  std::uint16_t channels_;
  FakeOutput device_;
  std::vector<float> samples_;
};

}  // namespace quenbar::audio::playback::testing
