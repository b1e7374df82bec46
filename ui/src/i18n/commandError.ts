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

export function isCancelledError(error: unknown): boolean {
  return errorText(error).toLowerCase().includes("cancelled");
}

// Ordered: the first row with a phrase contained in the lower-cased text decides, so the
// storage row must stay ahead of the generic I/O row, the output-device rows ahead of "could
// not read", "file is unavailable" and "too long for the file system" ahead of the export-name
// rows, and the file-manager row ahead of "permission denied". The NUL row comes first: its text
// names the command, whatever words that holds.
const PHRASE_ROWS: ReadonlyArray<{ phrases: readonly string[]; key: CatalogKey }> = [
  { phrases: ["nul character"], key: "error.nulCharacter" },
  { phrases: ["path is empty"], key: "error.pathEmpty" },
  { phrases: ["path must be absolute"], key: "error.pathNotAbsolute" },
  { phrases: ["inside the application data folder"], key: "error.reportInAppData" },
  { phrases: ["reference file information is invalid"], key: "error.referenceFileInvalid" },
  { phrases: ["unsupported audio extension"], key: "error.unsupportedAudio" },
  {
    phrases: ["audio file is unavailable", "recent file is unavailable", "file is unavailable", "file unavailable"],
    key: "error.fileUnavailable",
  },
  { phrases: ["path is not a file", "not a regular file"], key: "error.pathNotFile" },
  { phrases: ["corrupted", "no decodable mp3", "unexpected end of file"], key: "error.corruptedAudio" },
  // The extensible WAV header (format code 65534) is refused; saying so shows the way out.
  { phrases: ["wav format code 65534 "], key: "error.wavExtensible" },
  {
    phrases: ["unsupported audio data", "unsupported mp3 data", "unsupported encoding"],
    key: "error.unsupportedEncoding",
  },
  { phrases: ["no default output audio device"], key: "error.outputDeviceUnavailable" },
  // A stream lost with its sound server: ahead of the generic output-stream row.
  { phrases: ["stopped taking audio"], key: "error.outputStreamLost" },
  {
    phrases: ["output stream", "output config", "output sample format", "audio device"],
    key: "error.outputDeviceFailed",
  },
  { phrases: ["storage", "app data directory", "json error"], key: "error.storage" },
  { phrases: ["could not open the file manager", "file manager could not reveal"], key: "error.fileManager" },
  { phrases: ["destination file already exists"], key: "error.fileConflict" },
  { phrases: ["new file name matches"], key: "error.sameFileName" },
  { phrases: ["too long for the file system"], key: "error.fileNameTooLong" },
  {
    phrases: ["export file name", "new file extension", "source file extension"],
    key: "error.invalidFileName",
  },
  { phrases: ["could not rename export file"], key: "error.renameFailed" },
  { phrases: ["i/o error", "io error", "permission denied", "could not read"], key: "error.audioIo" },
  { phrases: ["dialog"], key: "error.dialog" },
  { phrases: ["audio is silent", "spectrum is unavailable"], key: "error.spectrumSilent" },
  { phrases: ["audio data is empty or invalid"], key: "error.spectrumInvalid" },
];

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

/** One text to show for a failure: a catalog message for known phrases, else the text itself. */
export function describeCommandError(language: string, error: unknown): string {
  const text = errorText(error).trim();
  if (text === "") {
    return translate(language, "error.generic");
  }
  const lower = text.toLowerCase();
  if (lower.includes("cancelled")) {
    return translate(language, "error.analysisCancelled");
  }
  const row = PHRASE_ROWS.find((candidate) => candidate.phrases.some((phrase) => lower.includes(phrase)));
  if (!row) {
    return text;
  }
  if (row.key === "error.unsupportedAudio") {
    const extension = quotedExtension(text) ?? translate(language, "error.unknownExtension");
    return translate(language, row.key, { extension });
  }
  return translate(language, row.key);
}
