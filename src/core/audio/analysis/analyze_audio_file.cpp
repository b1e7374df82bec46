/*
 * Checks a path, opens the reader for its format and pulls decoded frames into a FramePipeline,
 * whose measurements become the result. A refused path is turned into an AnalysisError here, a
 * read fault in with_analysis_faults. Each pass of the read loop tests for a cancel, asks for
 * room, reads straight into the current block and then records how far it got.
 */
#include "core/audio/analysis/analyze_audio_file.hpp"

#include <variant>

#include "core/audio/analysis/analysis_faults.hpp"
#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/decode/format_readers.hpp"
#include "core/audio/formats/common/audio_path.hpp"

namespace quenbar::audio::analysis {
namespace {

// Reads on a second thread while the calling thread measures.
metrics::AudioAnalysisResult analyze_checked(const formats::CheckedAudioPath& target,
                                             const CancelFlag& cancel,
                                             const ProgressCallback& progress) {
  return with_analysis_faults([&] {
    FramePipeline pipeline(cancel, progress);
    return pipeline.run([&](FrameWriter& out) {
      const auto stream = decode::format_reader(target.format).open(target, {});
      out.start(stream->shape().sample_rate, stream->shape().channels);
      while (true) {
        if (out.cancelled()) {
          // Thrown on the reading thread; run() rethrows it on the calling thread unless the
          // measuring side has ended first.
          formats::fail_cancelled();
        }
        const std::size_t room = out.room();  // before tail(): it may start a new block
        const std::size_t frames = stream->read(out.tail(), room);
        if (frames == 0) {
          return;
        }
        out.advance(frames);
        // Marked after advance(), so the progress joins the block holding these frames and is
        // reported only once they are measured.
        if (const auto mark = stream->progress_mark()) {
          out.mark(*mark);
        }
      }
    });
  });
}

}  // namespace

std::string normalize_path(std::string_view path) {
  std::string text = formats::normalize_path_text(path);
  if (text.empty()) {
    throw AnalysisError(AnalysisError::Kind::EmptyPath, {});
  }
  return text;
}

metrics::AudioAnalysisResult analyze_audio_file(std::string_view raw_path, const CancelFlag& cancel,
                                                const ProgressCallback& progress) {
  auto checked = formats::check_audio_path(raw_path);
  if (auto* refusal = std::get_if<formats::PathRefusal>(&checked)) {
    throw AnalysisError(refusal->kind, std::move(refusal->detail));
  }
  const auto& target = std::get<formats::CheckedAudioPath>(checked);
  if (progress) {
    progress(0.0);
  }
  metrics::AudioAnalysisResult result = analyze_checked(target, cancel, progress);
  // A failure or cancel leaves analyze_checked as an exception, so this final report is skipped
  // for it.
  if (progress) {
    progress(1.0);
  }
  return result;
}

}  // namespace quenbar::audio::analysis
