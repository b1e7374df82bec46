// English texts of the assessment and the delivery targets; also the fallback of every lookup.
export const assessmentEn = {
  "assessment.status.excellent": "Technically ready",
  "assessment.status.improve": "Small changes recommended",
  "assessment.status.needsWork": "Fix the risks first",

  "assessment.target.streaming": "Streaming — universal",
  "assessment.target.spotify": "Spotify",
  "assessment.target.appleMusic": "Apple Music",
  "assessment.target.yandexMusic": "Yandex Music",
  "assessment.target.youtube": "YouTube",
  "assessment.target.soundCloud": "SoundCloud",
  "assessment.target.shortVideo": "TikTok / short video",
  "assessment.target.club": "Club",
  "assessment.target.cdMaster": "CD Master",
  "assessment.target.archiveMaster": "Archive master",
  "assessment.target.distributor": "Distributor / aggregator",

  "assessment.targetGroup.streaming": "Streaming services",
  "assessment.targetGroup.special": "Special uses",
  "assessment.targetGroup.master": "Master and archive",
  "assessment.targetGroup.delivery": "Delivery",

  "assessment.targetGuidance.streaming": "Use a lossless stereo master at a standard production sample rate.",
  "assessment.targetGuidance.spotify":
    "Deliver the highest-quality native stereo master; Spotify currently prefers FLAC and also accepts qualifying WAV.",
  "assessment.targetGuidance.appleMusic":
    "Keep the original 24-bit PCM master and its native production sample rate when available.",
  "assessment.targetGuidance.yandexMusic":
    "Prepare a clean lossless stereo master, then deliver it through a Yandex Music partner distributor.",
  "assessment.targetGuidance.youtube":
    "For a music-video source, prefer lossless stereo audio at 48 kHz; 24-bit is recommended for partner delivery.",
  "assessment.targetGuidance.soundCloud":
    "Prefer a lossless WAV, FLAC or AIFF source to avoid an extra lossy generation.",
  "assessment.targetGuidance.shortVideo":
    "Use a clean lossless source, preferably 48 kHz, before the video platform performs its own encoding.",
  "assessment.targetGuidance.club": "Use a lossless file and confirm it on the actual DJ or venue playback chain.",
  "assessment.targetGuidance.cdMaster": "Prepare 44.1 kHz / 16-bit PCM audio and verify disc authoring separately.",
  "assessment.targetGuidance.archiveMaster":
    "Keep the final master at its native resolution in a lossless format; do not upsample only to satisfy this profile.",
  "assessment.targetGuidance.distributor":
    "Prepare the technical master before uploading it to your distributor or aggregator.",

  "assessment.targetLimitations.streaming":
    "Streaming services use different delivery and normalization rules; this is a cross-platform internal reference.",
  "assessment.targetLimitations.spotify":
    "Playback normalization varies by user setting and device, and distributor delivery rules may add requirements.",
  "assessment.targetLimitations.appleMusic":
    "Apple Digital Masters does not define the LUFS range used by this score; the loudness range is an internal reference.",
  "assessment.targetLimitations.yandexMusic":
    "Yandex Music publishes partner delivery and playback information, but no public master-file or LUFS target. Format and loudness values here are Quenbar references; verify the selected distributor's current requirements.",
  "assessment.targetLimitations.youtube":
    "YouTube does not accept a standalone audio upload for a regular video; this checks the source audio, not the final video container.",
  "assessment.targetLimitations.soundCloud":
    "SoundCloud supports more formats than listed here and does not publish the internal loudness range used by this score.",
  "assessment.targetLimitations.shortVideo":
    "Short-video services and distributors change encoding requirements; the ranges are internal Quenbar references.",
  "assessment.targetLimitations.club":
    "Club playback has no universal LUFS target; venue systems, DJ workflows and genre expectations differ.",
  "assessment.targetLimitations.cdMaster":
    "The LUFS range is an internal working reference and is not part of the 44.1 kHz / 16-bit CD format requirement.",
  "assessment.targetLimitations.archiveMaster":
    "An archive master has no universal loudness target; preserve native resolution and document the source.",
  "assessment.targetLimitations.distributor":
    "This is a pre-upload technical check, not a streaming platform. There is no single distributor specification; verify the current delivery sheet for the release.",

  "assessment.headline.excellent": "No major technical risks were found.",
  "assessment.headline.improve": "The measured parameters show a few correctable issues.",
  "assessment.headline.needsWork": "The measurements show risks that may affect playback.",

  "assessment.summary.excellent":
    "Within this target's reference ranges. Not a guarantee of platform acceptance.",
  "assessment.summary.improve": "Start with the first recommendation below, export again and repeat the check.",
  "assessment.summary.needsWork": "Correct the highest-risk item before publishing, then run the check again.",

  "assessment.positive.loudnessInRange": "Measured loudness is within the reference range for the selected target.",
  "assessment.positive.truePeakSafe": "Measured True Peak is at or below the current reference ceiling.",
  "assessment.positive.stereoStable": "Measured stereo correlation does not show a clear phase conflict.",
  "assessment.positive.dynamicRangeHealthy": "Measured LRA is above the basic low-dynamics warning threshold.",
  "assessment.positive.losslessSource": "The selected file uses a lossless format suitable for technical checks.",

  "assessment.improvement.loudnessTooQuiet":
    "Measured integrated loudness is below the reference range for the selected target.",
  "assessment.improvement.loudnessTooLoud":
    "Measured integrated loudness is above the reference range; a platform may apply normalization.",
  "assessment.improvement.truePeakRisk":
    "Measured True Peak is above the selected reference ceiling, which can increase conversion risk.",
  "assessment.improvement.clippingRisk": "Measured peaks indicate a clipping risk.",
  "assessment.improvement.stereoPhaseRisk": "Measured stereo correlation indicates a possible mono-compatibility risk.",
  "assessment.improvement.lowDynamics":
    "Measured LRA is below the basic warning threshold; confirm the result by listening before changing dynamics.",
  "assessment.improvement.mp3Source": "MP3 is lossy; use WAV or AIFF when checking a final master.",
  "assessment.improvement.sampleRateLow": "The detected sample rate is below the current general release reference.",
  "assessment.improvement.loudnessUnavailable": "Integrated loudness could not be measured reliably for this file.",

  "assessment.action.loudnessTooQuiet":
    "If more loudness is intended, compare with a relevant reference, adjust gradually, export again and recheck.",
  "assessment.action.loudnessTooLoud":
    "Consider lowering the master output or limiter input, then export again and recheck.",
  "assessment.action.truePeakRisk":
    "Lower the master output or limiter ceiling enough to meet the selected reference, then repeat the check.",
  "assessment.action.clippingRisk": "Lower the master output and verify the limiter and export path before publishing.",
  "assessment.action.stereoPhaseRisk":
    "Listen in mono. If important elements change significantly, review widening, polarity and stereo effects.",
  "assessment.action.lowDynamics":
    "Compare at matched loudness; if the master sounds over-compressed, consider reducing limiter or compressor pressure.",
  "assessment.action.mp3Source":
    "Export a WAV or AIFF copy for the final technical check; 24-bit is a practical working option when supported.",
  "assessment.action.sampleRateLow":
    "Confirm the delivery specification and export at a supported rate, commonly 44.1 or 48 kHz.",
  "assessment.action.loudnessUnavailable":
    "Use the complete exported track instead of a very short fragment and repeat the check.",
} as const;

export type AssessmentKey = keyof typeof assessmentEn;
