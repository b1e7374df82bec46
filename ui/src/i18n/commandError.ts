import type { CatalogKey } from "./catalog.en";
import { translate } from "./translate";

/** The text of whatever a failed command, dialog or subscription delivered. */
export function errorText(error: unknown): string {
  if (error instanceof Error) {
    return error.message;
  }
  if (typeof error === "string") {
    return error;
  }
  if (error === undefined || error === null) {
    return "";
  }
  return String(error);
}

/**
 * Every kind of failure a command answers beside its text (the core declares the same list in
 * core/dispatch/error_kind.hpp), and "bridge-failed" for the page's own bridge failing.
 */
export const COMMAND_ERROR_KINDS = [
  "unknown-command",
  "not-permitted",
  "invalid-arguments",
  "nul-character",
  "invalid-input",
  "task-failed",
  "path-empty",
  "path-not-absolute",
  "path-not-a-file",
  "file-unavailable",
  "folder-unavailable",
  "analysis-cancelled",
  "analysis-busy",
  "unsupported-audio-extension",
  "audio-corrupted",
  "audio-unsupported",
  "wav-extensible",
  "audio-io",
  "spectrum-silent",
  "spectrum-invalid-audio",
  "output-device-unavailable",
  "output-device-failed",
  "output-stream-lost",
  "playback-failed",
  "storage-io",
  "storage-json",
  "storage-schema-newer",
  "record-not-found",
  "field-empty",
  "text-too-long",
  "limit-reached",
  "duplicate-reference",
  "invalid-record",
  "reference-file-invalid",
  "report-in-app-data",
  "report-write-failed",
  "report-read-failed",
  "invalid-file-name",
  "file-name-too-long",
  "same-file-name",
  "file-conflict",
  "rename-failed",
  "launch-failed",
  "file-manager-failed",
  "dialog",
  "bridge-failed",
] as const;

export type CommandErrorKind = (typeof COMMAND_ERROR_KINDS)[number];

const KNOWN_KINDS: ReadonlySet<string> = new Set(COMMAND_ERROR_KINDS);

export function isCommandErrorKind(value: unknown): value is CommandErrorKind {
  return typeof value === "string" && KNOWN_KINDS.has(value);
}

/** A failed command: the text it answered and, when the sender named one, its kind. */
export class CommandFailure extends Error {
  readonly kind: CommandErrorKind | null;

  constructor(text: string, kind: CommandErrorKind | null) {
    super(text);
    this.name = "CommandFailure";
    this.kind = kind;
  }
}

/** The kind a failed command answered; null for any other error. */
export function commandFailureKind(error: unknown): CommandErrorKind | null {
  return error instanceof CommandFailure ? error.kind : null;
}

export function isCancelledError(error: unknown): boolean {
  const kind = commandFailureKind(error);
  if (kind !== null) {
    return kind === "analysis-cancelled";
  }
  return errorText(error).toLowerCase().includes("cancelled");
}

// What the page says for each kind; null shows the core's own text, which names the record,
// the limit or the reason in its words.
const KIND_MESSAGES: Readonly<Record<CommandErrorKind, CatalogKey | null>> = {
  "unknown-command": null,
  "not-permitted": null,
  "invalid-arguments": null,
  "nul-character": "error.nulCharacter",
  "invalid-input": null,
  "task-failed": null,
  "path-empty": "error.pathEmpty",
  "path-not-absolute": "error.pathNotAbsolute",
  "path-not-a-file": "error.pathNotFile",
  "file-unavailable": "error.fileUnavailable",
  "folder-unavailable": null,
  "analysis-cancelled": "error.analysisCancelled",
  "analysis-busy": null,
  "unsupported-audio-extension": "error.unsupportedAudio",
  "audio-corrupted": "error.corruptedAudio",
  "audio-unsupported": "error.unsupportedEncoding",
  "wav-extensible": "error.wavExtensible",
  "audio-io": "error.audioIo",
  "spectrum-silent": "error.spectrumSilent",
  "spectrum-invalid-audio": "error.spectrumInvalid",
  "output-device-unavailable": "error.outputDeviceUnavailable",
  "output-device-failed": "error.outputDeviceFailed",
  "output-stream-lost": "error.outputStreamLost",
  "playback-failed": null,
  "storage-io": "error.storage",
  "storage-json": "error.storage",
  "storage-schema-newer": "error.storage",
  "record-not-found": null,
  "field-empty": null,
  "text-too-long": null,
  "limit-reached": null,
  "duplicate-reference": null,
  "invalid-record": null,
  "reference-file-invalid": "error.referenceFileInvalid",
  "report-in-app-data": "error.reportInAppData",
  "report-write-failed": null,
  "report-read-failed": null,
  "invalid-file-name": "error.invalidFileName",
  "file-name-too-long": "error.fileNameTooLong",
  "same-file-name": "error.sameFileName",
  "file-conflict": "error.fileConflict",
  "rename-failed": "error.renameFailed",
  "launch-failed": null,
  "file-manager-failed": "error.fileManager",
  dialog: "error.dialog",
  "bridge-failed": null,
};

/** The catalog key the page shows for a kind; null when it shows the core's own text. */
export function commandErrorKey(kind: CommandErrorKind): CatalogKey | null {
  return KIND_MESSAGES[kind];
}

// The player keeps its last failure as text in its state, with no kind beside it: these are
// the starts the core gives those texts (a file the player could not decode, or the output
// stream failing). The contract test holds them to the core's texts.
const RECORDED_TEXT_STARTS: ReadonlyArray<{ start: string; kind: CommandErrorKind }> = [
  { start: "Path is empty.", kind: "path-empty" },
  { start: "Unsupported audio extension '", kind: "unsupported-audio-extension" },
  { start: "Audio file is unavailable or was moved: ", kind: "file-unavailable" },
  { start: "Path is not a file: ", kind: "path-not-a-file" },
  { start: "Audio file is corrupted: ", kind: "audio-corrupted" },
  { start: "Unsupported audio data: WAV format code 65534 ", kind: "wav-extensible" },
  { start: "Unsupported audio data: ", kind: "audio-unsupported" },
  { start: "PCM decode I/O error: ", kind: "audio-io" },
  // A stream lost with its sound server, ahead of the output stream's other failures.
  { start: "Output stream error: the sound server or device stopped taking audio", kind: "output-stream-lost" },
  { start: "Output stream error: ", kind: "output-device-failed" },
];

/** The kind of a text the player recorded, if it is one of those the player records. */
export function recordedTextKind(text: string): CommandErrorKind | null {
  return RECORDED_TEXT_STARTS.find((row) => text.startsWith(row.start))?.kind ?? null;
}

const EXTENSION_MARK = "extension '";

function quotedExtension(text: string): string | null {
  const start = text.indexOf(EXTENSION_MARK);
  if (start < 0) {
    return null;
  }
  const from = start + EXTENSION_MARK.length;
  const end = text.indexOf("'", from);
  if (end <= from) {
    return null;
  }
  return text.slice(from, end);
}

/**
 * One text to show for a failure: the catalog message for its kind, else the core's own text.
 * A text without a kind (the player's recorded failure) is placed by how the player words it.
 */
export function describeCommandError(language: string, error: unknown): string {
  const text = errorText(error).trim();
  if (text === "") {
    return translate(language, "error.generic");
  }
  const kind = commandFailureKind(error) ?? recordedTextKind(text);
  const key = kind === null ? null : KIND_MESSAGES[kind];
  if (key === null) {
    return text;
  }
  if (key === "error.unsupportedAudio") {
    const extension = quotedExtension(text) ?? translate(language, "error.unknownExtension");
    return translate(language, key, { extension });
  }
  return translate(language, key);
}
