#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace quenbar::audio::formats::mp3 {

// Asked before every call of the frame decoder; true stops the decode with Cancelled.
using Mp3CancelTest = std::function<bool()>;
// Receives the fraction of the file's bytes consumed so far, 0 to 1.
using Mp3Progress = std::function<void(double)>;

// An MP3 file decoded a frame at a time (the decoder's gapless trimming of encoder delay and
// padding stays on), fed from the file a window at a time. Throws Mp3DecodeError.
class Mp3Decoder {
 public:
  // Opens the file and reads its first window (an empty file fails here), then tells
  // progress 0.
  Mp3Decoder(const std::string& path, Mp3Progress progress);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // The next frame's interleaved samples, clamped to [-1, 1]; empty at the end of the stream
  // (or where the decoder cannot follow it further). Valid until the next call. Every frame
  // has the first frame's rate and channel count, or the decode fails.
  std::span<const float> next_frame(const Mp3CancelTest& cancelled);

  // Once the stream has ended: fails when no frame was decoded, else tells progress 1.
  void finish();

  // Known once a frame has been decoded.
  [[nodiscard]] std::uint32_t sample_rate() const noexcept;
  [[nodiscard]] std::uint16_t channels() const noexcept;
  // Kilobits per second of the first frame that reported one.
  [[nodiscard]] std::optional<std::uint32_t> bitrate() const noexcept;
  // The fraction of the file handed to the decoder so far.
  [[nodiscard]] double fraction_fed() const noexcept;
  // The decoder's own guess at the samples per channel (0 when it has none), and the most
  // samples the file's length could decode to: together they bound a buffer sized ahead.
  [[nodiscard]] std::uint64_t length_estimate() const;
  [[nodiscard]] std::uint64_t max_samples() const noexcept;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenbar::audio::formats::mp3
