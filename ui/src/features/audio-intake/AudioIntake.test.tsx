import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { deferred, installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import type { AudioFileInfo } from "../../records/audio";
import { AudioIntake, type AudioIntakeProps } from "./AudioIntake";
import { formatFileSize } from "../../i18n/format";
import type { Language } from "../../i18n/translate";
import { renderInLanguage } from "../../testing/renderInLanguage";
import { createIntentStore, IntentContext, type IntentStore } from "../../sections/intents";

const UNSUPPORTED = "Unsupported audio extension 'txt'. Supported: wav, wave, aif, aiff, flac, mp3.";

function shellWithFiles(files: Record<string, AudioFileInfo>): FakeShell {
  const shell = installFakeShell();
  shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => {
    const info = files[path as string];
    if (!info) {
      throw new Error((path as string).endsWith(".txt") ? UNSUPPORTED : `Audio file is unavailable or was moved: ${String(path)}`);
    }
    return info;
  });
  shell.answer("add_recent_file", ({ path }: Record<string, unknown>) => [{ path, addedAtMs: 1 }]);
  shell.answer("open_recent_file", ({ path }: Record<string, unknown>) => ({ activePath: path }));
  return shell;
}

type IntakeOptions = Partial<AudioIntakeProps> & { language?: Language };

function renderIntake({ language = "en", ...props }: IntakeOptions = {}, intents: IntentStore = createIntentStore()) {
  const onStatusChange = vi.fn();
  const onAudioInfoChange = vi.fn();
  const allProps: AudioIntakeProps = {
    title: "Open a track to check",
    onStatusChange,
    onAudioInfoChange,
    ...props,
  };
  const inShell = (next: Partial<AudioIntakeProps>) => (
    <IntentContext.Provider value={intents}>
      <AudioIntake {...allProps} {...next} />
    </IntentContext.Provider>
  );
  const view = renderInLanguage(inShell({}), language);
  const rerender = ({ language: nextLanguage = language, ...next }: IntakeOptions) =>
    view.rerender(inShell(next), nextLanguage);
  return { onStatusChange, onAudioInfoChange, rerender, unmount: view.unmount };
}

const zone = () => document.querySelector<HTMLButtonElement>("button.drop-zone")!;
const statusLine = () => within(screen.getByRole("region", { name: "Open a track to check" })).getByRole("status");

describe("AudioIntake", () => {
  it("inspects a chosen file, records it as recent and current, and shows its metadata", async () => {
    const shell = shellWithFiles({ "/music/mix.wav": wavInfo("/music/mix.wav") });
    shell.answer("plugin:dialog|open", "/music/mix.wav");
    const { onStatusChange, onAudioInfoChange, rerender } = renderIntake();
    expect(screen.queryByRole("status")).toBeNull();

    fireEvent.click(zone());
    await screen.findByText("Replace Track");

    expect(shell.calls.map((call) => call.cmd)).toEqual([
      "plugin:dialog|open",
      "inspect_audio_file",
      "add_recent_file",
      "open_recent_file",
    ]);
    expect(shell.callsOf("open_recent_file")).toEqual([{ path: "/music/mix.wav" }]);
    expect(onAudioInfoChange).toHaveBeenCalledWith(wavInfo("/music/mix.wav"));
    // The shell's toast says it loaded; the line here does not say it a second time, even
    // once the shell's selection follows the file.
    expect(onStatusChange).toHaveBeenLastCalledWith("Audio metadata loaded");
    expect(screen.queryByRole("status")).toBeNull();
    rerender({ selectedAudioInfo: wavInfo("/music/mix.wav") });
    expect(screen.queryByRole("status")).toBeNull();

    const panel = screen.getByRole("region", { name: "Audio metadata" });
    const cells = [...panel.querySelectorAll(".metric")].map((cell) => cell.textContent);
    expect(cells).toEqual([
      "FormatWAV",
      "CodecPCM 24-bit",
      "Duration183.27 s",
      "Sample Rate44,100 Hz",
      "Channels2",
      "Bit Depth24-bit",
      "Frames8,082,061",
      "File Size5.0 MB",
    ]);
    expect(panel.querySelector(".metadata-path strong")?.textContent).toBe("/music/mix.wav");
    expect(document.querySelector("details.technical-details.intake-details summary")?.textContent).toBe(
      "mix.wavAudio metadata",
    );
  });

  it("loads only the first of several dropped files and refuses an unsupported one with the mapped text", async () => {
    const shell = shellWithFiles({ "/music/a.wav": wavInfo("/music/a.wav"), "/music/b.wav": wavInfo("/music/b.wav") });
    const { onStatusChange } = renderIntake();
    await act(async () => undefined);

    act(() => shell.emit("window:drag-drop", { type: "enter", paths: [] }));
    expect(zone().textContent).toContain("Release File");
    expect(zone().dataset.active).toBe("true");
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/music/a.wav", "/music/b.wav", "/x.wav"] }));
    await screen.findByText("Replace Track");
    expect(shell.callsOf("inspect_audio_file")).toEqual([{ path: "/music/a.wav" }]);

    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/notes/readme.txt"] }));
    await screen.findByText("Unsupported audio format: txt.");
    expect(statusLine().dataset.tone).toBe("danger");
    // The toast may be all the user sees: it names the file and the reason.
    expect(onStatusChange).toHaveBeenLastCalledWith("Could not open readme.txt: Unsupported audio format: txt.");
    // The earlier file stays selected and shown, and the error names the file that failed, not it.
    expect(screen.getByText("a.wav")).toBeTruthy();
    expect(statusLine().textContent).toBe(
      "Could not open readme.txt: Unsupported audio format: txt.a.wav is still open; everything below is about it.",
    );
    expect(shell.callsOf("add_recent_file")).toEqual([{ path: "/music/a.wav" }]);
  });

  it("reports a moved file and an empty drop does nothing", async () => {
    const shell = shellWithFiles({});
    renderIntake();
    await act(async () => undefined);
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: [] }));
    expect(shell.callsOf("inspect_audio_file")).toEqual([]);
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/gone.wav"] }));
    await screen.findByText("File is unavailable or was moved.");
    // No earlier file: the name and the error only.
    expect(statusLine().textContent).toBe("Could not open gone.wav: File is unavailable or was moved.");
  });

  it("refuses an extensible WAV by name, with the reason and the way out, in Russian", async () => {
    const shell = shellWithFiles({});
    shell.answer("inspect_audio_file", () => {
      throw new Error("Unsupported audio data: WAV format code 65534 is not supported in this stage.");
    });
    renderIntake({ language: "ru" });
    await act(async () => undefined);
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/music/stems/bass 24.wav"] }));
    await screen.findByText(/WAVE_FORMAT_EXTENSIBLE/);
    expect(statusLine().textContent).toBe(
      "Не удалось открыть bass 24.wav: Этот WAV сохранён в расширенном формате (WAVE_FORMAT_EXTENSIBLE), " +
        "который не поддерживается. Экспортируйте его заново как обычный PCM WAV.",
    );
  });

  it("shows a cancelled dialog in the success tone and tells the shell", async () => {
    const shell = shellWithFiles({});
    shell.answer("plugin:dialog|open", null);
    const { onStatusChange } = renderIntake();
    fireEvent.click(zone());
    await screen.findByText("File selection cancelled");
    expect(statusLine().dataset.tone).toBe("success");
    expect(onStatusChange).toHaveBeenCalledWith("File selection cancelled");
  });

  it("opens the dialog once per request, also for one raised before it mounted, and not again on a later mount", async () => {
    const shell = shellWithFiles({});
    shell.answer("plugin:dialog|open", null);
    const intents = createIntentStore();
    intents.dispatch({ kind: "open-audio-dialog" });
    const { unmount } = renderIntake({}, intents);
    await screen.findByText("File selection cancelled");
    expect(shell.callsOf("plugin:dialog|open")).toHaveLength(1);
    act(() => intents.dispatch({ kind: "open-audio-dialog" }));
    act(() => intents.dispatch({ kind: "open-audio-dialog" }));
    await act(async () => undefined);
    expect(shell.callsOf("plugin:dialog|open")).toHaveLength(3);
    // A later visit with every request handled opens nothing.
    unmount();
    renderIntake({}, intents);
    await act(async () => undefined);
    expect(shell.callsOf("plugin:dialog|open")).toHaveLength(3);
  });

  it("outside the desktop shell reports the dialog as unavailable", async () => {
    const { onStatusChange } = renderIntake({ language: "ru", title: "Open a track to check" });
    fireEvent.click(screen.getByRole("button", { name: /Выберите или перетащите/ }));
    await screen.findByText("Диалог выбора файла недоступен.");
    expect(onStatusChange).toHaveBeenCalledWith("Диалог выбора файла недоступен");
  });

  it("writes the metadata in Russian with Russian digits and units throughout", () => {
    installFakeShell();
    renderIntake({ language: "ru", selectedAudioInfo: wavInfo("/music/mix.wav") });
    const panel = screen.getByRole("region", { name: "Метаданные аудио" });
    const values = [...panel.querySelectorAll(".metric-value")].map((cell) => cell.textContent);
    expect(values).toEqual(["WAV", "PCM 24 бит", "183,27 с", "44\u00a0100 Гц", "2", "24 бит", "8\u00a0082\u00a0061", "5,0 МБ"]);
  });

  it("follows the shell's selection and language", () => {
    installFakeShell();
    const { rerender } = renderIntake({ selectedAudioInfo: wavInfo("/m/one.wav", { durationSeconds: null }) });
    expect(statusLine().textContent).toBe("Audio metadata loaded");
    expect(screen.getByText("--")).toBeTruthy();
    rerender({ selectedAudioInfo: null, language: "ru" });
    expect(screen.queryByText("one.wav")).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
    expect(zone().textContent).toContain("Выберите или перетащите аудиофайл");
  });

  it("drops the loaded line once the view shows the file's result, keeping errors", async () => {
    const shell = shellWithFiles({});
    const { rerender } = renderIntake({ selectedAudioInfo: wavInfo("/m/one.wav") });
    expect(statusLine().textContent).toBe("Audio metadata loaded");
    rerender({ selectedAudioInfo: wavInfo("/m/one.wav"), loadNewsDone: true });
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByText("one.wav")).toBeTruthy();

    await act(async () => undefined);
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/gone.wav"] }));
    await screen.findByText("File is unavailable or was moved.");
    expect(statusLine().dataset.tone).toBe("danger");
  });

  it("lets only the newest of two overlapping reads open the session and become the selection", async () => {
    const shell = shellWithFiles({ "/m/new.wav": wavInfo("/m/new.wav") });
    const slow = deferred<AudioFileInfo>();
    const fast = wavInfo("/m/new.wav");
    shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) =>
      path === "/m/old.mp3" ? slow.promise : fast,
    );
    const { onAudioInfoChange } = renderIntake();
    await act(async () => undefined);
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/m/old.mp3"] }));
    act(() => shell.emit("window:drag-drop", { type: "drop", paths: ["/m/new.wav"] }));
    await screen.findByText("new.wav");
    await act(async () => slow.resolve(wavInfo("/m/old.mp3")));
    expect(shell.callsOf("open_recent_file")).toEqual([{ path: "/m/new.wav" }]);
    expect(onAudioInfoChange).toHaveBeenCalledTimes(1);
    expect(screen.queryByText("old.mp3")).toBeNull();
  });
});

describe("formatFileSize", () => {
  it.each([
    [512, "512 B"],
    [1536, "1.5 KB"],
    [1_048_575, "1024.0 KB"],
    [5_242_880, "5.0 MB"],
  ])("%i bytes", (bytes, text) => {
    expect(formatFileSize("en", bytes)).toBe(text);
  });
});
