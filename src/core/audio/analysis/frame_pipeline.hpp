#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/concurrency/block_queue.hpp"

namespace quenbar::audio::analysis {

// Frames handed from the reading thread to the measuring thread.
struct FrameBlock {
  std::vector<double> samples;  // interleaved, every one a finite number
  std::size_t frames = 0;
  // Progress reached within the block, reported once the block is measured.
  std::vector<double> progress_marks;
};

class FramePipeline;

// The reading side: writes frames into blocks and hands full blocks over. A block holds a
// fixed number of frames and only a few blocks exist, so memory stays bounded whatever the
// file's length. Every sample written must be a finite number (metrics::finite_sample).
class FrameWriter {
 public:
  explicit FrameWriter(FramePipeline& pipeline) : pipeline_(pipeline) {}

  // The stream's shape; call once, before the first frame.
  void start(std::uint32_t sample_rate, std::uint16_t channels);

  // Frames that fit in the current block (at least one), and where the next one goes.
  std::size_t room();
  double* tail();
  // Frames just written at tail().
  void advance(std::size_t frames);
  // Reports progress once every frame written so far has been measured.
  void mark(double progress);
  // Hands over what is left.
  void flush();

  [[nodiscard]] bool cancelled() const;

 private:
  FramePipeline& pipeline_;
  FrameBlock* block_ = nullptr;
  std::uint16_t channels_ = 0;
};

// Runs a reader on a second thread and measures the frames it writes on the calling
// thread a block at a time, testing the cancel flag before every block and reporting
// the block's progress marks once it is measured. The reader may throw; its exception
// ends the analysis. A cancellation stops the reader at its next block.
//
// A block holds as many frames as the engine measures at a time, so a full block
// is handed to the engine whole, without copying.
class FramePipeline {
 public:
  static constexpr std::size_t kBlocks = 32;
  // The threads wake each other once per several blocks, not at every block.
  static constexpr std::size_t kWakeAfter = kBlocks / 2;

  FramePipeline(const CancelFlag& cancel, const ProgressCallback& progress);

  metrics::AudioAnalysisResult run(const std::function<void(FrameWriter&)>& reader);

 private:
  friend class FrameWriter;

  // Reader side.
  void set_shape(std::uint32_t sample_rate, std::uint16_t channels);
  FrameBlock* acquire();
  void close(std::exception_ptr error);

  const CancelFlag& cancel_;
  const ProgressCallback& progress_;

  concurrency::BlockQueue<FrameBlock> queue_{kBlocks, kWakeAfter};
  // Written by the reader before it pushes its first block or closes the
  // queue, read by the measuring side only after that.
  bool shaped_ = false;
  std::uint32_t sample_rate_ = 0;
  std::uint16_t channels_ = 0;
  std::size_t block_frames_ = 0;
  std::exception_ptr error_;
};

}  // namespace quenbar::audio::analysis
