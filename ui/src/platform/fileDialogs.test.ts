// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { installFakeShell } from "../testing/fakeShell";
import { openAudioFileDialog, withExtension } from "./fileDialogs";

describe("openAudioFileDialog", () => {
  it("asks for one scoped audio file with the audio filter", async () => {
    const shell = installFakeShell();
    shell.answer("plugin:dialog|open", "/music/mix.wav");
    await expect(openAudioFileDialog()).resolves.toBe("/music/mix.wav");
    expect(shell.callsOf("plugin:dialog|open")).toEqual([
      {
        options: {
          multiple: false,
          directory: false,
          canCreateDirectories: false,
          fileAccessMode: "scoped",
          filters: [{ name: "Audio", extensions: ["wav", "wave", "aif", "aiff", "flac", "mp3"] }],
        },
      },
    ]);
  });

  it.each([[null], [["/a.wav", "/b.wav"]]])("gives null for the answer %j", async (answer) => {
    installFakeShell().answer("plugin:dialog|open", answer);
    await expect(openAudioFileDialog()).resolves.toBeNull();
  });

  it("passes a dialog failure on instead of turning it into a cancel", async () => {
    installFakeShell().fail("plugin:dialog|open", "dialog portal failed");
    await expect(openAudioFileDialog()).rejects.toThrow("dialog portal failed");
  });
});

describe("withExtension", () => {
  it.each([
    ["/r/report", ".html", "/r/report.html"],
    ["/r/report.HTML", ".html", "/r/report.HTML"],
    ["/r/report.htm", ".html", "/r/report.htm.html"],
  ])("%s + %s", (path, extension, expected) => {
    expect(withExtension(path, extension)).toBe(expected);
  });
});
