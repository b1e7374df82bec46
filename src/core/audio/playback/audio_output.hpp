#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace quenbar::audio::playback {

// The sample formats an output device may ask for. The player renders the first four.
enum class SampleFormat { F32, I16, F64, U16, I8, U8, I24, I32, U32, I64, U64 };

// The short name of a format in texts ("f32", "i24", ...).
std::string_view sample_format_name(SampleFormat format);

// A device's default output configuration.
struct OutputConfig {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  SampleFormat format = SampleFormat::F32;
};

// One buffer to fill, interleaved by output channel, in the stream's sample type.
using OutputBuffer = std::variant<std::span<float>, std::span<double>, std::span<std::int16_t>,
                                  std::span<std::uint16_t>>;

// Called on the sound system's real-time thread: must not block, allocate or throw.
using RenderCallback = std::function<void(OutputBuffer)>;
// Called on any thread of the output layer when the stream fails for good; the text is the
// layer's own description. Must return quickly.
using ErrorCallback = std::function<void(std::string_view)>;

// A failure of the output layer; what() is the layer's own text, placed into the player's
// message by the caller.
class OutputFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A running (or built, not yet started) output stream. Dropping it stops and closes it.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Throws OutputFailure.
  virtual void start() = 0;
};

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Throws OutputFailure.
  virtual OutputConfig default_config() = 0;
  // Whether a stream of this configuration (the default one at another rate) can be opened.
  virtual bool accepts(const OutputConfig& config) = 0;
  // The stream renders buffers of config.format through render. Throws OutputFailure.
  virtual std::unique_ptr<OutputStream> build_stream(const OutputConfig& config,
                                                     RenderCallback render,
                                                     ErrorCallback on_error) = 0;
};

// The sound system of the platform, provided by the shell (or a test) when the player is
// made. Only its default output device is ever used.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Nothing when the system has no usable output device (none at all, or a sound system
  // that cannot be started).
  virtual std::unique_ptr<OutputDevice> default_output_device() = 0;
};

}  // namespace quenbar::audio::playback
