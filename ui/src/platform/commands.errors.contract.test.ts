// The core's refusals through quenbar-invoke: each failing command answers the kind the page
// expects, and every kind the core can answer has a message of its own in both languages.
import { execFile } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import {
  COMMAND_ERROR_KINDS,
  CommandFailure,
  commandErrorKey,
  describeCommandError,
  isCommandErrorKind,
  type CommandErrorKind,
} from "../i18n/commandError";
import { translate } from "../i18n/translate";
import { invokeChecked, invokeTool, suiteContractFolder, writeWav } from "../testing/commandContract";

interface Refusal {
  kind: string;
  text: string;
}

/** Runs a command that must fail; its text comes on stderr, its kind as stdout's last line. */
function refusalOf(cmd: string, args: object, dataHome: string): Promise<Refusal> {
  return new Promise((resolve, reject) => {
    execFile(
      invokeTool,
      [cmd, JSON.stringify(args)],
      { env: { ...process.env, XDG_DATA_HOME: dataHome } },
      (error, stdout, stderr) => {
        if (!error) {
          reject(new Error(`${cmd} succeeded: ${stdout}`));
          return;
        }
        const kind = /^error-kind (\S+)$/.exec(stdout.trimEnd().split("\n").at(-1) ?? "")?.[1] ?? "";
        resolve({ kind, text: stderr.trimEnd() });
      },
    );
  });
}

function coreKinds(): Promise<string[]> {
  return new Promise((resolve, reject) => {
    execFile(invokeTool, ["--error-kinds"], (error, stdout) => {
      if (error) {
        reject(error);
      } else {
        resolve(stdout.trimEnd().split("\n"));
      }
    });
  });
}

/** The WAV writeWav makes, with its format code or its samples changed. */
function changedWav(file: string, change: (bytes: Buffer) => void): string {
  writeWav(file, 0.2, 440);
  const bytes = readFileSync(file);
  change(bytes);
  writeFileSync(file, bytes);
  return file;
}

describe.skipIf(invokeTool === "")("the core's refusals carry kinds the page knows", () => {
  const folder = suiteContractFolder();
  const data = () => path.join(folder.workDir, "data");

  it("declares the same kinds as the page, the page's own bridge failure aside", async () => {
    const core = await coreKinds();
    expect([...core].sort()).toEqual(COMMAND_ERROR_KINDS.filter((kind) => kind !== "bridge-failed").sort());
  });

  it("has a message of its own for every kind the core can answer, in both languages", async () => {
    for (const kind of await coreKinds()) {
      expect(isCommandErrorKind(kind), kind).toBe(true);
      const failure = new CommandFailure("Core text.", kind as CommandErrorKind);
      const key = commandErrorKey(kind as CommandErrorKind);
      for (const language of ["en", "ru"]) {
        const shown = describeCommandError(language, failure);
        expect(shown, `${kind} in ${language}`).not.toBe(translate(language, "error.generic"));
        // A kind with a catalog message never shows the core's English words.
        expect(shown, `${kind} in ${language}`).toBe(
          key === null ? "Core text." : translate(language, key, { extension: translate(language, "error.unknownExtension") }),
        );
      }
    }
  });

  it("answers each refusal with its kind, shown as the page's message", async () => {
    const audio = path.join(folder.workDir, "audio");
    const corrupt = path.join(audio, "corrupt.wav");
    writeFileSync(corrupt, "not a wave file at all, just words");
    const folderNamedWav = path.join(audio, "folder.wav");
    mkdirSync(folderNamedWav);
    const adpcm = changedWav(path.join(audio, "adpcm.wav"), (bytes) => bytes.writeUInt16LE(2, 20));
    const extensible = changedWav(path.join(audio, "extensible.wav"), (bytes) => bytes.writeUInt16LE(0xfffe, 20));
    const silent = changedWav(path.join(audio, "silent.wav"), (bytes) => bytes.fill(0, 44));
    const appData = path.join(data(), "com.quenbar.desktop");

    const cases: [string, object, CommandErrorKind, string][] = [
      ["no_such_command", {}, "unknown-command", "command no_such_command not found"],
      ["inspect_audio_file", {}, "invalid-arguments", "command inspect_audio_file missing required key path"],
      ["inspect_audio_file", { path: "/a\u0000b.wav" }, "nul-character", translate("en", "error.nulCharacter")],
      ["inspect_audio_file", { path: "" }, "path-empty", "Path is empty."],
      ["inspect_audio_file", { path: "/music/take.ogg" }, "unsupported-audio-extension", "Unsupported audio format: ogg."],
      ["inspect_audio_file", { path: path.join(audio, "gone.wav") }, "file-unavailable", "File is unavailable or was moved."],
      ["inspect_audio_file", { path: folderNamedWav }, "path-not-a-file", "Path is not a file."],
      ["inspect_audio_file", { path: corrupt }, "audio-corrupted", "Audio file is corrupted or unreadable."],
      ["inspect_audio_file", { path: adpcm }, "audio-unsupported", "This audio encoding is not supported."],
      ["inspect_audio_file", { path: extensible }, "wav-extensible", translate("en", "error.wavExtensible")],
      [
        "compare_audio_spectrum",
        { jobId: "job-silent", aPath: folder.track, bPath: silent },
        "spectrum-silent",
        translate("en", "error.spectrumSilent"),
      ],
      ["play_playback", {}, "output-device-unavailable", "No output audio device is available."],
      ["delete_analysis_history_entry", { entryId: "x" }, "record-not-found", "Analysis history entry was not found: x"],
      ["create_track_project", { name: "" }, "field-empty", "Project name is empty."],
      [
        "check_reference_paths",
        { paths: Array.from({ length: 251 }, (_, i) => `/r/${i}.wav`) },
        "limit-reached",
        "Too many reference paths to check. Maximum: 250.",
      ],
      ["save_analysis_report", { path: "/tmp/r.txt", content: "x" }, "invalid-input", "Report path must use the .html extension."],
      ["save_analysis_report", { path: "r.html", content: "x" }, "path-not-absolute", translate("en", "error.pathNotAbsolute")],
      ["save_analysis_report", { path: path.join(appData, "r.html"), content: "x" }, "report-in-app-data", translate("en", "error.reportInAppData")],
      [
        "save_analysis_report",
        { path: path.join(folder.workDir, "gone", "r.html"), content: "x" },
        "report-write-failed",
        "Could not save report: No such file or directory (os error 2)",
      ],
      [
        "read_analysis_json_report",
        { path: path.join(folder.workDir, "gone.json") },
        "report-read-failed",
        "Could not inspect JSON report: No such file or directory (os error 2)",
      ],
      ["scan_audio_folder", { path: path.join(folder.workDir, "gone") }, "folder-unavailable", "The selected path is not an available folder."],
      ["reveal_in_finder", { path: path.join(audio, "gone.wav") }, "file-unavailable", "File is unavailable or was moved."],
      ["rename_export_file", { sourcePath: folder.track, fileName: "a/b.wav" }, "invalid-file-name", "The new filename is invalid."],
      ["rename_export_file", { sourcePath: folder.track, fileName: "track.wav" }, "same-file-name", "The new filename matches the current filename."],
      ["rename_export_file", { sourcePath: folder.track, fileName: "reference.wav" }, "file-conflict", "A file with this name already exists."],
      [
        "rename_export_file",
        { sourcePath: folder.track, fileName: `${"n".repeat(300)}.wav` },
        "invalid-file-name",
        "The new filename is invalid.",
      ],
    ];
    for (const [cmd, args, kind, shown] of cases) {
      const refusal = await refusalOf(cmd, args, data());
      expect(refusal.kind, `${cmd} ${refusal.text}`).toBe(kind);
      expect(describeCommandError("en", new CommandFailure(refusal.text, kind)), cmd).toBe(shown);
    }
  });

  it("answers the stored file's faults as storage failures", async () => {
    const dataHome = path.join(folder.workDir, "broken-data");
    const appData = path.join(dataHome, "com.quenbar.desktop");
    mkdirSync(appData, { recursive: true });
    const stored = path.join(appData, "quenbar.storage.json");
    writeFileSync(stored, "{");
    const unreadable = await refusalOf("load_settings", {}, dataHome);
    expect(unreadable.kind).toBe("storage-json");
    expect(describeCommandError("ru", new CommandFailure(unreadable.text, "storage-json"))).toBe(
      translate("ru", "error.storage"),
    );
    writeFileSync(stored, "");
    const folderInstead = path.join(dataHome, "folder-instead");
    mkdirSync(path.join(folderInstead, "com.quenbar.desktop", "quenbar.storage.json"), { recursive: true });
    expect((await refusalOf("load_settings", {}, folderInstead)).kind).toBe("storage-io");
  });

  // The player keeps its failure as text in its state: the page places it by the core's wording.
  it("words the player's recorded failures the way the page reads them", async () => {
    const audio = path.join(folder.workDir, "audio");
    const corrupt = path.join(audio, "player-corrupt.wav");
    writeFileSync(corrupt, "not a wave file at all, just words");
    const extensible = changedWav(path.join(audio, "player-extensible.wav"), (bytes) => bytes.writeUInt16LE(0xfffe, 20));
    const cases: [string, CommandErrorKind][] = [
      [path.join(audio, "player-gone.wav"), "file-unavailable"],
      [corrupt, "audio-corrupted"],
      [extensible, "wav-extensible"],
      ["/music/take.ogg", "unsupported-audio-extension"],
    ];
    for (const [file, kind] of cases) {
      const state = (await invokeChecked("load_playback_file", { path: file })).answer;
      const recorded = state.slots.a.lastError ?? "";
      const key = commandErrorKey(kind);
      expect(key).not.toBeNull();
      for (const language of ["en", "ru"]) {
        expect(describeCommandError(language, recorded), `${file}: ${recorded}`).toBe(
          translate(language, key ?? "error.generic", { extension: "ogg" }),
        );
      }
    }
  });
});
