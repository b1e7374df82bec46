/*
 * Converts a finished measurement to a JSON object and back, with one list of keys for writing and
 * one for reading.
 */
#include "core/audio/metrics/audio_analysis_result.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::metrics {

// The keys here, in from_json and in json_record must agree, so a new member has to be added to
// all three. Optional values and lists go through json::write, while plain numbers are set
// directly.
json::Value to_json(const AudioAnalysisResult& result) {
  json::Value out = json::Value::object();
  out.set("sampleRate", result.sample_rate);
  out.set("channels", result.channels);
  out.set("sampleFrames", result.sample_frames);
  out.set("durationSeconds", result.duration_seconds);
  out.set("samplePeak", result.sample_peak);
  out.set("samplePeakDbfs", result.sample_peak_dbfs);
  out.set("rms", result.rms);
  out.set("rmsDbfs", result.rms_dbfs);
  out.set("integratedLufs", json::write(result.integrated_lufs));
  out.set("truePeak", result.true_peak);
  out.set("truePeakDbtp", result.true_peak_dbtp);
  out.set("truePeakOversamplingFactor", result.true_peak_oversampling_factor);
  out.set("loudnessRangeLu", json::write(result.loudness_range_lu));
  out.set("stereoCorrelation", json::write(result.stereo_correlation));
  out.set("overview", json::write(result.overview));
  out.set("issueMarkers", json::write(result.issue_markers));
  out.set("musicalAnalysis", json::write(result.musical_analysis));
  return out;
}

// The chain names the members in the order to_json writes them, and that order is what gives a
// value its meaning in the positional form: the tenth is truePeak. Moving a line would make stored
// arrays read into the wrong members, although objects would still read correctly.
void from_json(const json::Value& json, AudioAnalysisResult& out) {
  json::ObjectReader reader(json, "AudioAnalysisResult");
  reader.required("sampleRate", out.sample_rate)
      .required("channels", out.channels)
      .required("sampleFrames", out.sample_frames)
      .required("durationSeconds", out.duration_seconds)
      .required("samplePeak", out.sample_peak)
      .required("samplePeakDbfs", out.sample_peak_dbfs)
      .required("rms", out.rms)
      .required("rmsDbfs", out.rms_dbfs)
      .optional("integratedLufs", out.integrated_lufs)
      .required("truePeak", out.true_peak)
      .required("truePeakDbtp", out.true_peak_dbtp)
      .required("truePeakOversamplingFactor", out.true_peak_oversampling_factor)
      .optional("loudnessRangeLu", out.loudness_range_lu)
      .optional("stereoCorrelation", out.stereo_correlation)
      .defaulted("overview", out.overview)
      .defaulted("issueMarkers", out.issue_markers)
      .optional("musicalAnalysis", out.musical_analysis)
      .array_omissible();
  reader.finish();
}

}  // namespace quenbar::audio::metrics
