// The core's audio commands through quenbar-invoke, checked against the page's records.
import path from "node:path";
import { describe, expect, it } from "vitest";
import {
  expectProgressEvents,
  invokeChecked,
  invokeTool,
  runTool,
  suiteContractFolder,
  writeWav,
} from "../testing/commandContract";

describe.skipIf(invokeTool === "")("core audio commands answer the page's records", () => {
  const folder = suiteContractFolder();

  it("inspects and analyses a file, reporting the job's progress", async () => {
    const info = await invokeChecked("inspect_audio_file", { path: folder.track });
    expect(info.answer).toMatchObject({ format: "wav", channels: 2, sampleRate: 44100 });

    const analysis = await invokeChecked("analyze_audio_file", { jobId: "job-a", path: folder.track });
    expect(analysis.answer.sampleFrames).toBe(8 * 44100);
    // Long enough for every musical record to be present, so each nested record is checked.
    expect(analysis.answer.musicalAnalysis?.bpm).not.toBeNull();
    expectProgressEvents(analysis.events, "analysis-progress", "job-a");

    const cancel = await invokeChecked("cancel_audio_analysis", { jobId: "no-such-job" });
    expect(cancel.answer).toBe(false);

    const scan = await invokeChecked("scan_audio_folder", { path: path.join(folder.workDir, "audio") });
    expect(scan.answer.supportedCount).toBe(2);
  });

  it("compares two spectra, reporting the job's progress", async () => {
    const comparison = await invokeChecked("compare_audio_spectrum", {
      jobId: "job-s",
      aPath: folder.track,
      bPath: folder.reference,
    });
    expect(comparison.answer.bandDifferences.length).toBeGreaterThan(0);
    expectProgressEvents(comparison.events, "spectrum-progress", "job-s");
  });

  it("loads both player slots and reports each command's state", async () => {
    // Each run is a fresh process, so the player starts empty every time.
    const loaded = await invokeChecked("load_playback_slot", { slot: "b", path: folder.reference });
    expect(loaded.answer.slots.b).toMatchObject({ status: "ready", sampleRate: 44100 });
    const gone = path.join(folder.workDir, "audio", "gone.wav");
    const missing = await invokeChecked("load_playback_file", { path: gone });
    expect(missing.answer.slots.a.status).toBe("unavailable");
    const noArgs = ["get_playback_state", "pause_playback", "stop_playback"] as const;
    for (const cmd of noArgs) {
      expect((await invokeChecked(cmd, {})).answer.status).toBe("empty");
    }
    await invokeChecked("clear_playback_slot", { slot: "a" });
    await invokeChecked("select_playback_slot", { slot: "b" });
    await invokeChecked("seek_playback", { positionSeconds: 1 });
    await invokeChecked("set_playback_volume", { volume: 2 });
    await invokeChecked("set_playback_slot_volume", { slot: "a", volume: 0.5 });
    await invokeChecked("set_playback_loudness_match_enabled", { enabled: true });
    // No sound card where the tests run: play answers the no-device text.
    await expect(runTool("play_playback", {})).rejects.toThrow("audio device");
  });

  it("checks an export name and renames the file", async () => {
    const source = writeWav(path.join(folder.workDir, "audio", "take 3.wav"), 0.1, 440);
    const fileName = "Nova - Night Drive - Master - 124 BPM.wav";
    const destinationPath = path.join(folder.workDir, "audio", fileName);
    const check = (await invokeChecked("check_export_name_destination", { sourcePath: source, fileName })).answer;
    expect(check).toEqual({ sourcePath: source, destinationPath, conflict: false, samePath: false });
    expect((await invokeChecked("check_export_name_destination", { sourcePath: source, fileName: "TAKE 3.wav" })).answer)
      .toMatchObject({ samePath: true, conflict: false });
    expect((await invokeChecked("rename_export_file", { sourcePath: source, fileName })).answer).toBe(destinationPath);
    await expect(runTool("rename_export_file", { sourcePath: destinationPath, fileName: "track.wav" })).rejects.toThrow(
      "Destination file already exists.",
    );
  });
});
