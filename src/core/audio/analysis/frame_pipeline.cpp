/*
 * Moves decoded frames from a reading thread to the calling thread through a bounded queue of
 * reusable blocks. The reader gives the shape, then repeats room(), tail() and advance(), while
 * run() measures each block, reports its marks and gives it back. Either side can end first: the
 * reader closes the queue, leaving an exception if it failed, and the measuring side stops the
 * queue, which ends the reader at its next acquire().
 */
#include "core/audio/analysis/frame_pipeline.hpp"

#include <optional>
#include <span>
#include <stdexcept>
#include <thread>

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/metrics/analysis_accumulator.hpp"

namespace quenbar::audio::analysis {
namespace {

// Thrown on the reading thread when the measuring side has already ended.
struct ReaderStopped {};

}  // namespace

void FrameWriter::start(std::uint32_t sample_rate, std::uint16_t channels) {
  channels_ = channels;
  pipeline_.set_shape(sample_rate, channels);
}

std::size_t FrameWriter::room() {
  const std::size_t block_frames = pipeline_.block_frames_;
  // A full block is pushed here and not in advance(), so a mark() made right after its last frame
  // can still join it.
  if (block_ != nullptr && block_->frames == block_frames) {
    pipeline_.queue_.push();
    block_ = nullptr;
  }
  if (block_ == nullptr) {
    block_ = pipeline_.acquire();
    block_->frames = 0;
    block_->progress_marks.clear();
    // Sized again on each use, because the engine keeps a full block's buffer and leaves another
    // in its place.
    block_->samples.resize(block_frames * channels_);
  }
  return block_frames - block_->frames;
}

double* FrameWriter::tail() {
  return block_->samples.data() + block_->frames * channels_;
}

void FrameWriter::advance(std::size_t frames) {
  block_->frames += frames;
}

void FrameWriter::mark(double progress) {
  // With no block in hand a mark takes a fresh one, which may be handed over holding no frames.
  if (block_ == nullptr) {
    room();
  }
  block_->progress_marks.push_back(progress);
}

void FrameWriter::flush() {
  if (block_ != nullptr) {
    pipeline_.queue_.push();
    block_ = nullptr;
  }
}

bool FrameWriter::cancelled() const {
  return pipeline_.cancel_.load(std::memory_order_relaxed);
}

FramePipeline::FramePipeline(const CancelFlag& cancel, const ProgressCallback& progress)
    : cancel_(cancel), progress_(progress) {}

void FramePipeline::set_shape(std::uint32_t sample_rate, std::uint16_t channels) {
  shaped_ = true;
  sample_rate_ = sample_rate;
  channels_ = channels;
  block_frames_ = metrics::AnalysisAccumulator::block_frames_for(channels);
}

FrameBlock* FramePipeline::acquire() {
  FrameBlock* block = queue_.acquire();
  if (block == nullptr) {
    throw ReaderStopped{};
  }
  return block;
}

void FramePipeline::close(std::exception_ptr error) {
  // Stored before the queue closes, since the measuring side reads error_ once front() returns
  // null.
  error_ = std::move(error);
  queue_.close();
}

metrics::AudioAnalysisResult FramePipeline::run(const std::function<void(FrameWriter&)>& reader) {
  std::thread reading([this, &reader] {
    FrameWriter writer(*this);
    try {
      reader(writer);
      writer.flush();
      close(nullptr);
    } catch (const ReaderStopped&) {
      close(nullptr);
    } catch (...) {
      close(std::current_exception());
    }
  });
  // However the measuring ends, the reader is told to stop and is waited for.
  struct Joiner {
    FramePipeline& pipeline;
    std::thread& thread;
    ~Joiner() {
      // Stop comes before join: a reader waiting for a free block would otherwise not wake, and
      // join() would hang.
      pipeline.queue_.stop();
      thread.join();
    }
  } joiner{*this, reading};

  std::optional<metrics::AnalysisAccumulator> engine;
  while (true) {
    FrameBlock* block = queue_.front();
    if (!engine && shaped_) {
      engine.emplace(sample_rate_, channels_);
    }
    if (block == nullptr) {
      if (error_) {
        std::rethrow_exception(error_);
      }
      break;
    }
    if (!engine) {
      throw std::logic_error("frames arrived before the stream's shape");
    }
    if (cancel_.load(std::memory_order_relaxed)) {
      formats::fail_cancelled();
    }
    // The engine measures a block exactly as it would the same frames one by one.
    if (block->frames == block_frames_) {
      // A full block: the engine takes its buffer and leaves a free one in its place.
      engine->push_block(block->samples);
    } else {
      // The buffer is sized for a full block, so only the written part is passed: 100 stereo
      // frames are 200 samples.
      engine->push_frames(
          std::span<const double>(block->samples.data(), block->frames * channels_));
    }
    if (progress_) {
      for (const double progress : block->progress_marks) {
        progress_(progress);
      }
    }
    // Popped last, because the reader may refill the block from here on.
    queue_.pop();
  }
  if (!engine) {
    throw std::logic_error("the reader ended without the stream's shape");
  }
  return std::move(*engine).finish();
}

}  // namespace quenbar::audio::analysis
