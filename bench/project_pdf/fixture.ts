// A project as a producer keeps it after months of work: 60 versions, newest first, each with a
// note (English and Russian, short and long), a pinned reference and one note holding a path too
// long for a line.
import type { TrackProject, TrackProjectVersion } from "@ui/records/projects";

const NOTES = [
  "Vocal up 0.5 dB in the second verse, de-esser a touch softer. Delay throws on the last word of each chorus line, tempo-synced to 1/8 dotted, filtered above 6 kHz so they sit behind the lead.",
  "Бас в припеве гудит около 80 Гц: срезал 2 дБ, компрессор на шине мягче, атака медленнее. Саб-бас сделал моно ниже 120 Гц, фазу проверил коррелометром — провалов больше нет.",
  "No changes to the mix, only a new bounce at 48 kHz for the video edit. Same limiter settings, dither off.",
  "Master for the label: limiter ceiling -1 dBTP, checked on the car speakers and on earbuds. The kick still masks the bass on small speakers, try a narrower cut next time.",
  "Сведение для клуба. Хай-хэты тише, реверб на снейре короче. Нижняя середина всё ещё мутная, а вокал в бридже тонет за синтами; стоит поднять его на полдецибела и сравнить с референсом.",
  "Quick check after the new synth pad. Sidechain from the kick is back at 4:1, release 120 ms; the pad breathes with the groove now. Next: automate the filter in the break and recheck the low end in mono.",
  "Reference bounce: /home/producer/Music/Projects/NightDrive/Bounces/2026-11-30_night_drive_club_master_v3_final_really_final_48k_24bit.wav",
  "Громкость подняли до -9 LUFS по просьбе лейбла, пики не выше -1 dBTP. На телефоне припев звучит плотнее, но в куплете пропала атака у малого барабана: попробовать параллельную компрессию вместо лимитера на шине ударных.",
];

function version(index: number): TrackProjectVersion {
  const path = `/home/producer/Music/Projects/NightDrive/Bounces/night-drive-mix-v${index}.wav`;
  const fileName = path.split("/").pop() ?? path;
  return {
    id: `version-${index}`,
    label: index % 5 === 0 ? `Мастер ${index}` : `Mix v${index}`,
    notes: [0, 3, 5, 6]
      .slice(0, 1 + (index % 4))
      .map((offset) => NOTES[(index + offset) % NOTES.length])
      .join("\n"),
    addedAtMs: 1_760_000_000_000 + index * 86_400_000,
    historyEntry: {
      id: `entry-${index}`,
      path,
      fileName,
      format: "wav",
      targetId: ["streaming", "club", "youtube", "appleMusic"][index % 4],
      score: 5 + (index % 40) / 10,
      status: "improve",
      createdAtMs: 1_760_000_000_000 + index * 86_400_000,
      analysis: {
        sampleRate: 48000,
        channels: 2,
        sampleFrames: 10_000_000,
        durationSeconds: 208.3,
        samplePeak: 0.9,
        samplePeakDbfs: -0.9,
        rms: 0.15,
        rmsDbfs: -16.5,
        integratedLufs: index % 13 === 0 ? null : -16 + index / 10,
        truePeak: 0.89,
        truePeakDbtp: -1.5 + index / 100,
        truePeakOversamplingFactor: 4,
        loudnessRangeLu: index % 7 === 0 ? null : 4 + (index % 9) / 2,
        stereoCorrelation: 0.3 + (index % 6) / 10,
        overview: [],
        issueMarkers: [],
        musicalAnalysis: null,
      },
      fileInfo: {
        path,
        fileName,
        extension: "wav",
        format: "wav",
        formatLabel: "WAV",
        codec: "pcm_s24le",
        fileSizeBytes: 60_000_000,
        durationSeconds: 208.3,
        sampleRate: 48000,
        channels: 2,
        bitDepth: 24,
        sampleFrames: 10_000_000,
      },
      triggeredRules: [],
      primaryRecommendationKey: null,
      exportCheck: { status: "pass", passedCount: 1, warningCount: 0, findings: [] },
      appVersion: "1.0.0",
      scoringVersion: "1",
    },
  } as TrackProjectVersion;
}

export function sixtyVersionProject(): TrackProject {
  return {
    id: "project-bench",
    name: "Night Drive (club edit)",
    createdAtMs: 1_760_000_000_000,
    updatedAtMs: 1_760_000_000_000,
    status: "mastering",
    notes: "",
    notesUpdatedAtMs: 1_760_000_000_000,
    referencePath: "/home/producer/Music/References/Artist - Reference Track (Extended Mix).flac",
    referenceId: null,
    linkedFiles: [],
    versions: Array.from({ length: 60 }, (_, index) => version(60 - index)),
    releaseReadiness: { finalAnalysisId: null, manualItems: [], customItems: [] },
    creativeBrief: null,
    productionProfile: null,
    productionPlan: null,
  } as TrackProject;
}
