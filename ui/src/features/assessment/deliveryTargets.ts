import type { AssessmentKey } from "./assessmentCopy";

export type DeliveryTargetId =
  | "streaming"
  | "spotify"
  | "appleMusic"
  | "yandexMusic"
  | "youtube"
  | "soundCloud"
  | "shortVideo"
  | "club"
  | "cdMaster"
  | "archiveMaster"
  | "distributor";

export type DeliveryTargetGroupId = "streaming" | "special" | "master" | "delivery";

/** "listed": one of the list; "minimum": at least the smallest; "native": any value. */
export type ValuePolicy = "listed" | "minimum" | "native";

export type Mp3Policy = "accepted-lossy" | "reference-only" | "unsupported";

export type DeliveryFormat = "wav" | "aiff" | "flac";

export interface DeliveryTargetSource {
  label: string;
  kind: "official" | "internal";
  url: string | null;
  reviewedAt: string;
}

export interface DeliveryTargetProfile {
  id: DeliveryTargetId;
  labelKey: AssessmentKey;
  guidanceKey: AssessmentKey;
  limitationsKey: AssessmentKey;
  recommendedFormats: readonly DeliveryFormat[];
  sampleRates: readonly number[];
  sampleRatePolicy: ValuePolicy;
  bitDepths: readonly number[];
  bitDepthPolicy: ValuePolicy;
  mp3Policy: Mp3Policy;
  loudnessMinLufs: number;
  loudnessMaxLufs: number;
  truePeakMaxDbtp: number;
  minimumDynamicsReferenceLu: number;
  sources: readonly DeliveryTargetSource[];
}

export interface DeliveryTargetGroup {
  id: DeliveryTargetGroupId;
  labelKey: AssessmentKey;
  profiles: readonly DeliveryTargetProfile[];
}

export const DEFAULT_TARGET_ID: DeliveryTargetId = "streaming";

const REVIEWED_AT = "2026-07-16";
const ALL_RATES = [44100, 48000, 88200, 96000, 176400, 192000] as const;

function internal(label: string): DeliveryTargetSource {
  return { label, kind: "internal", url: null, reviewedAt: REVIEWED_AT };
}

function official(label: string, url: string): DeliveryTargetSource {
  return { label, kind: "official", url, reviewedAt: REVIEWED_AT };
}

const libraryOfCongress = official(
  "Library of Congress recommended audio formats",
  "https://www.loc.gov/preservation/resources/rfs/audio.html",
);

type ProfileValues = Omit<DeliveryTargetProfile, "id" | "labelKey" | "guidanceKey" | "limitationsKey">;

function profile(id: DeliveryTargetId, values: ProfileValues): DeliveryTargetProfile {
  return Object.freeze({
    id,
    labelKey: `assessment.target.${id}`,
    guidanceKey: `assessment.targetGuidance.${id}`,
    limitationsKey: `assessment.targetLimitations.${id}`,
    ...values,
  });
}

const common = { minimumDynamicsReferenceLu: 2 } as const;

const profiles = {
  streaming: profile("streaming", {
    recommendedFormats: ["wav", "aiff", "flac"],
    sampleRates: [44100, 48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "reference-only",
    loudnessMinLufs: -16,
    loudnessMaxLufs: -11,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [internal("General cross-platform delivery reference")],
  }),
  spotify: profile("spotify", {
    recommendedFormats: ["flac", "wav"],
    sampleRates: [44100],
    sampleRatePolicy: "minimum",
    bitDepths: [16],
    bitDepthPolicy: "minimum",
    mp3Policy: "unsupported",
    loudnessMinLufs: -15,
    loudnessMaxLufs: -11,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [
      official(
        "Spotify loudness normalization",
        "https://support.spotify.com/artists/article/loudness-normalization/",
      ),
      official("Spotify audio file formats", "https://support.spotify.com/artists/article/audio-file-formats/"),
    ],
  }),
  appleMusic: profile("appleMusic", {
    recommendedFormats: ["wav", "aiff"],
    sampleRates: ALL_RATES,
    sampleRatePolicy: "native",
    bitDepths: [24],
    bitDepthPolicy: "minimum",
    mp3Policy: "unsupported",
    loudnessMinLufs: -16,
    loudnessMaxLufs: -12,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [
      official(
        "Apple Digital Masters",
        "https://www.apple.com/apple-music/apple-digital-masters/docs/apple-digital-masters.pdf",
      ),
    ],
  }),
  yandexMusic: profile("yandexMusic", {
    recommendedFormats: ["wav", "aiff", "flac"],
    sampleRates: [44100, 48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "reference-only",
    loudnessMinLufs: -16,
    loudnessMaxLufs: -11,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [
      official(
        "Yandex Music release placement through partners",
        "https://yandex.ru/support/music/ru/performers-and-copyright-holders/terms",
      ),
      official("Yandex Music playback quality", "https://yandex.ru/support/music/ru/listening/quality"),
      internal("Quenbar universal streaming reference"),
    ],
  }),
  youtube: profile("youtube", {
    recommendedFormats: ["wav", "flac"],
    sampleRates: [48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "reference-only",
    loudnessMinLufs: -15,
    loudnessMaxLufs: -11,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [
      official("YouTube music video encoding specifications", "https://support.google.com/youtube/answer/6039860"),
    ],
  }),
  soundCloud: profile("soundCloud", {
    recommendedFormats: ["wav", "flac", "aiff"],
    sampleRates: [44100, 48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "accepted-lossy",
    loudnessMinLufs: -14,
    loudnessMaxLufs: -9,
    truePeakMaxDbtp: -0.8,
    ...common,
    sources: [
      official(
        "SoundCloud supported audio formats",
        "https://help.soundcloud.com/hc/en-us/articles/46020419251611-Supported-Audio-File-Formats",
      ),
    ],
  }),
  shortVideo: profile("shortVideo", {
    recommendedFormats: ["wav", "aiff"],
    sampleRates: [48000, 44100],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "reference-only",
    loudnessMinLufs: -16,
    loudnessMaxLufs: -9,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [internal("Short-video source audio reference")],
  }),
  club: profile("club", {
    recommendedFormats: ["wav", "aiff"],
    sampleRates: [44100, 48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "reference-only",
    loudnessMinLufs: -10,
    loudnessMaxLufs: -6,
    truePeakMaxDbtp: -0.3,
    ...common,
    sources: [internal("Club playback working reference")],
  }),
  cdMaster: profile("cdMaster", {
    recommendedFormats: ["wav", "aiff"],
    sampleRates: [44100],
    sampleRatePolicy: "listed",
    bitDepths: [16],
    bitDepthPolicy: "listed",
    mp3Policy: "unsupported",
    loudnessMinLufs: -14,
    loudnessMaxLufs: -8,
    truePeakMaxDbtp: -0.3,
    ...common,
    sources: [libraryOfCongress],
  }),
  archiveMaster: profile("archiveMaster", {
    recommendedFormats: ["wav", "aiff", "flac"],
    sampleRates: ALL_RATES,
    sampleRatePolicy: "native",
    bitDepths: [24],
    bitDepthPolicy: "native",
    mp3Policy: "unsupported",
    loudnessMinLufs: -24,
    loudnessMaxLufs: -8,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [libraryOfCongress],
  }),
  distributor: profile("distributor", {
    recommendedFormats: ["wav", "flac", "aiff"],
    sampleRates: [44100, 48000],
    sampleRatePolicy: "listed",
    bitDepths: [24, 16],
    bitDepthPolicy: "listed",
    mp3Policy: "unsupported",
    loudnessMinLufs: -16,
    loudnessMaxLufs: -9,
    truePeakMaxDbtp: -1,
    ...common,
    sources: [internal("Generic distributor handoff reference")],
  }),
} as const satisfies Record<DeliveryTargetId, DeliveryTargetProfile>;

function group(id: DeliveryTargetGroupId, members: readonly DeliveryTargetProfile[]): DeliveryTargetGroup {
  return Object.freeze({ id, labelKey: `assessment.targetGroup.${id}` as const, profiles: members });
}

/** The picker's option groups, in display order. */
export const deliveryTargetGroups: readonly DeliveryTargetGroup[] = [
  group("streaming", [
    profiles.streaming,
    profiles.spotify,
    profiles.appleMusic,
    profiles.yandexMusic,
    profiles.youtube,
    profiles.soundCloud,
  ]),
  group("special", [profiles.shortVideo, profiles.club]),
  group("master", [profiles.cdMaster, profiles.archiveMaster]),
  group("delivery", [profiles.distributor]),
];

/** The eleven profiles in group order: also the set of valid target ids. */
export const deliveryTargets: readonly DeliveryTargetProfile[] = deliveryTargetGroups.flatMap(
  (entry) => entry.profiles,
);

// A Map, so that ids read from stored or imported checks ("__proto__", "toString") match nothing.
const byId: ReadonlyMap<string, DeliveryTargetProfile> = new Map(deliveryTargets.map((entry) => [entry.id, entry]));

export function isDeliveryTargetId(id: unknown): id is DeliveryTargetId {
  return typeof id === "string" && byId.has(id);
}

/** The profile with that id; the default ("streaming") for any other value. */
export function getDeliveryTarget(id?: string | null): DeliveryTargetProfile {
  return (typeof id === "string" ? byId.get(id) : undefined) ?? profiles.streaming;
}
