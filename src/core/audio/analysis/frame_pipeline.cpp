#include "core/audio/analysis/frame_pipeline.hpp"

#include <optional>
#include <span>
#include <stdexcept>
#include <thread>

#include "core/audio/formats/read_fault.hpp"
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
  if (block_ != nullptr && block_->frames == FramePipeline::kBlockFrames) {
    pipeline_.queue_.push();
    block_ = nullptr;
  }
  if (block_ == nullptr) {
    block_ = pipeline_.acquire();
    block_->frames = 0;
    block_->marks.clear();
    block_->samples.resize(FramePipeline::kBlockFrames * channels_);
  }
  return FramePipeline::kBlockFrames - block_->frames;
}

double* FrameWriter::tail() {
  return block_->samples.data() + block_->frames * channels_;
}

void FrameWriter::advance(std::size_t frames) {
  block_->frames += frames;
}

void FrameWriter::mark(double progress) {
  if (block_ == nullptr) {
    room();
  }
  block_->marks.push_back({block_->frames, progress});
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
}

FrameBlock* FramePipeline::acquire() {
  FrameBlock* block = queue_.acquire();
  if (block == nullptr) {
    throw ReaderStopped{};
  }
  return block;
}

void FramePipeline::close(std::exception_ptr error) {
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
    const std::size_t channels = channels_;
    const double* samples = block->samples.data();
    std::size_t frame = 0;
    // Hands the frames up to `end` over in one piece; the engine measures a piece
    // exactly as it would the same frames one by one.
    const auto measure_until = [&](std::size_t end) {
      if (frame < end) {
        if (cancel_.load(std::memory_order_relaxed)) {
          formats::fail_cancelled();
        }
        engine->push_frames(
            std::span<const double>(samples + frame * channels, (end - frame) * channels));
        frame = end;
      }
    };
    for (const FrameBlock::Mark& mark : block->marks) {
      measure_until(mark.after_frames);
      if (progress_) {
        progress_(mark.progress);
      }
    }
    measure_until(block->frames);
    queue_.pop();
  }
  if (!engine) {
    throw std::logic_error("the reader ended without the stream's shape");
  }
  return std::move(*engine).finish();
}

}  // namespace quenbar::audio::analysis
