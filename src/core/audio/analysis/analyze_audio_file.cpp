#include "core/audio/analysis/analyze_audio_file.hpp"

#include <variant>

#include "core/audio/formats/audio_path.hpp"

namespace quenbar::audio::analysis {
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
  const auto report = [&](double value) {
    if (progress) {
      progress(value);
    }
  };
  report(0.0);
  metrics::AudioAnalysisResult result;
  switch (target.format) {
    case formats::AudioFormat::Wav:
      result = analyze_wav(target.path, target.file_size, cancel, progress);
      break;
    case formats::AudioFormat::Aiff:
      result = analyze_aiff(target.path, target.file_size, cancel, progress);
      break;
    case formats::AudioFormat::Flac:
      result = analyze_flac(target.path, cancel, progress);
      break;
    case formats::AudioFormat::Mp3:
      result = analyze_mp3(target.path, cancel, progress);
      break;
  }
  report(1.0);
  return result;
}

}  // namespace quenbar::audio::analysis
