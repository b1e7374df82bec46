import { describe, expect, it } from "vitest";
import {
  COMMAND_ERROR_KINDS,
  CommandFailure,
  commandErrorKey,
  describeCommandError,
  errorText,
  isCancelledError,
  recordedTextKind,
  type CommandErrorKind,
} from "./commandError";
import { translate } from "./translate";

describe("describeCommandError", () => {
  // The kind decides, whatever words the text holds: paths and names in a text can say anything.
  it.each<[CommandErrorKind, string, string]>([
    ["analysis-cancelled", "Audio analysis was cancelled.", "Analysis cancelled."],
    ["path-empty", "Report path is empty.", "Path is empty."],
    ["unsupported-audio-extension", "Unsupported audio extension 'ogg'. Supported: wav.", "Unsupported audio format: ogg."],
    ["unsupported-audio-extension", "Unsupported audio extension ''. Supported: wav.", "Unsupported audio format: unknown."],
    ["file-unavailable", "Recent file is unavailable or was moved: /music/dialog.wav", "File is unavailable or was moved."],
    ["audio-corrupted", "Audio file is corrupted: storage chunk cancelled", "Audio file is corrupted or unreadable."],
    [
      "wav-extensible",
      "Unsupported audio data: WAV format code 65534 is not supported in this stage.",
      "This WAV is saved in the extensible format (WAVE_FORMAT_EXTENSIBLE), which is not supported. Export it again as a standard PCM WAV.",
    ],
    ["storage-json", "Storage JSON error: expected value", "Could not read or save local app data."],
    ["file-conflict", "Destination file already exists.", "A file with this name already exists."],
    ["dialog", "GTK said no", "File dialog is unavailable."],
    ["nul-character", "invalid args `name` for command `create_track_project`: a text cannot contain the NUL character", "The text contains a hidden NUL character. Remove it and try again."],
    // Kinds whose own text says what is wrong keep it, words like "storage" or "cancelled" too.
    ["record-not-found", "Track project was not found: storage-cancelled", "Track project was not found: storage-cancelled"],
    ["report-write-failed", "Could not save report: Permission denied (os error 13)", "Could not save report: Permission denied (os error 13)"],
    ["analysis-busy", "  Another audio analysis is already running.  ", "Another audio analysis is already running."],
  ])("shows the %s failure %j as %j", (kind, text, expected) => {
    expect(describeCommandError("en", new CommandFailure(text, kind))).toBe(expected);
  });

  it("gives the generic text for an empty failure and the text itself for one without a kind", () => {
    expect(describeCommandError("en", new CommandFailure("  ", "dialog"))).toBe("Something went wrong.");
    expect(describeCommandError("en", undefined)).toBe("Something went wrong.");
    expect(describeCommandError("en", null)).toBe("Something went wrong.");
    expect(describeCommandError("en", new Error("Destination file already exists."))).toBe(
      "Destination file already exists.",
    );
  });

  it("answers in Russian for mapped kinds and keeps the core's text for the others", () => {
    expect(describeCommandError("ru", new CommandFailure("Audio analysis was cancelled.", "analysis-cancelled"))).toBe(
      "Анализ отменён.",
    );
    expect(describeCommandError("ru", new CommandFailure("Unsupported audio extension ''.", "unsupported-audio-extension"))).toBe(
      "Неподдерживаемый формат аудио: неизвестный.",
    );
    expect(describeCommandError("ru", new CommandFailure("Another audio analysis is already running.", "analysis-busy"))).toBe(
      "Another audio analysis is already running.",
    );
  });

  it("places the failures the player records as text by how the core words them", () => {
    const cases: [string, string][] = [
      ["Audio file is corrupted: WAV header is too short.", "Audio file is corrupted or unreadable."],
      ["Unsupported audio data: WAV format code 65534 is not supported in this stage.", translate("en", "error.wavExtensible")],
      ["Unsupported audio data: WAV format code 2 is not supported in this stage.", "This audio encoding is not supported."],
      ["Audio file is unavailable or was moved: /a.wav", "File is unavailable or was moved."],
      ["PCM decode I/O error: Permission denied", "Could not read the audio file."],
      ["Output stream error: xrun", "Audio output device error."],
      [
        "Output stream error: the sound server or device stopped taking audio.",
        "Sound stopped: the audio output went away (the sound server stopped or the device was disconnected). Press Play once it is back.",
      ],
      // Only the start counts: a path holding the words changes nothing.
      ["Could not open /music/Audio file is corrupted: x", "Could not open /music/Audio file is corrupted: x"],
    ];
    for (const [text, expected] of cases) {
      expect(describeCommandError("en", text)).toBe(expected);
    }
  });

  it("has a message for every kind in both languages, never the generic one", () => {
    for (const kind of COMMAND_ERROR_KINDS) {
      const key = commandErrorKey(kind);
      if (key === null) {
        continue;
      }
      for (const language of ["en", "ru"]) {
        const text = translate(language, key, { extension: "ogg" });
        expect(text, `${kind} in ${language}`).not.toBe(translate(language, "error.generic"));
        expect(text, `${kind} in ${language}`).not.toBe(key);
      }
    }
  });
});

describe("errorText, isCancelledError and recordedTextKind", () => {
  it.each([
    [new Error("boom"), "boom"],
    [new CommandFailure("refused", "invalid-input"), "refused"],
    ["text", "text"],
    [undefined, ""],
    [null, ""],
    [42, "42"],
  ])("gives the text of %j", (value, expected) => {
    expect(errorText(value)).toBe(expected);
  });

  it("recognises a cancellation by its kind, and by its word only where no kind came", () => {
    expect(isCancelledError(new CommandFailure("Stopped.", "analysis-cancelled"))).toBe(true);
    expect(isCancelledError(new CommandFailure("Track project was not found: cancelled", "record-not-found"))).toBe(false);
    expect(isCancelledError("Audio analysis was Cancelled.")).toBe(true);
    expect(isCancelledError(new Error("failed"))).toBe(false);
  });

  it("knows no kind for a text the player does not record", () => {
    expect(recordedTextKind("Track project was not found: p-1")).toBeNull();
  });
});
