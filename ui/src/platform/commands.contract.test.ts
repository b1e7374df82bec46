// Runs the core's real commands through quenbar-invoke (QUENBAR_INVOKE names it; `make test`
// sets it) and checks every answer and progress event against the page's own records.
import { execFile } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { buildAnalysisAssessment } from "../features/assessment/analysisAssessment";
import { jobProgressEventSchema } from "../features/audio/audioTypes";
import type { CreativeBriefDraft } from "../features/creative-direction/creativeBrief";
import { EMPTY_PROGRESS, type EarTrainingSessionRecord } from "../features/ear-training/earTrainingTypes";
import { DAW_IMPORT_GUIDES, DawStepGuideCatalog } from "../features/production/dawGuides";
import { buildProductionPlan, planProblems } from "../features/production/planGenerator";
import { PluginCatalog } from "../features/production/pluginCatalog";
import { profileProblems } from "../features/production/profileChecks";
import { beatProfile, vocalProfile } from "../features/production/productionFixtures";
import type { ProductionProfile } from "../features/production/productionVocabulary";
import { singleDawSplit, twoDawSplit } from "../features/production/workflowSplits";
import { buildHistoryEntry } from "../features/history/historyEntryBuilder";
import type { AppSettings } from "../features/settings/settingsTypes";
import { commandAnswerSchemas, type CoreCommandName } from "./commandSchemas";
import type { CommandAnswer, CommandArgs } from "./commands";

const invokeTool = process.env.QUENBAR_INVOKE ?? "";

interface ToolRun {
  answer: unknown;
  events: { name: string; payload: unknown }[];
}

let workDir = "";

function runTool(cmd: string, args: object, env: NodeJS.ProcessEnv = {}): Promise<ToolRun> {
  return new Promise((resolve, reject) => {
    execFile(
      invokeTool,
      [cmd, JSON.stringify(args)],
      { env: { ...process.env, XDG_DATA_HOME: path.join(workDir, "data"), ...env }, maxBuffer: 64 << 20 },
      (error, stdout, stderr) => {
        if (error) {
          reject(new Error(`${cmd} failed: ${stderr.trim() || error.message}`));
          return;
        }
        const lines = stdout.trimEnd().split("\n");
        const events = lines.slice(0, -1).map((line) => {
          const [, name = "", payload = "null"] = /^event (\S+) (.*)$/.exec(line) ?? [];
          return { name, payload: JSON.parse(payload) as unknown };
        });
        resolve({ answer: JSON.parse(lines.at(-1) ?? "null") as unknown, events });
      },
    );
  });
}

/** Runs one command and parses its answer with the schema the command map pairs it with. */
async function invokeChecked<C extends CoreCommandName>(
  cmd: C,
  args: CommandArgs<C>,
  env: NodeJS.ProcessEnv = {},
): Promise<{ answer: CommandAnswer<C>; events: ToolRun["events"] }> {
  const run = await runTool(cmd, args, env);
  const parsed = commandAnswerSchemas[cmd].safeParse(run.answer);
  if (!parsed.success) {
    throw new Error(`${cmd} answered outside its record: ${parsed.error.message}`);
  }
  return { answer: parsed.data, events: run.events };
}

/** A 16-bit stereo WAV: a tone with a click on every beat at 120 BPM. */
function writeWav(file: string, seconds: number, toneHz: number): string {
  const rate = 44100;
  const frames = Math.round(seconds * rate);
  const data = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; i += 1) {
    const beatPhase = (i % (rate / 2)) / rate;
    const click = beatPhase < 0.01 ? 0.5 * Math.exp(-beatPhase * 400) : 0;
    const sample = 0.3 * Math.sin((2 * Math.PI * toneHz * i) / rate) + click;
    const value = Math.round(Math.max(-1, Math.min(1, sample)) * 32767);
    data.writeInt16LE(value, i * 4);
    data.writeInt16LE(value, i * 4 + 2);
  }
  const header = Buffer.alloc(44);
  header.write("RIFF", 0, "ascii");
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVEfmt ", 8, "ascii");
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(2, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 4, 28);
  header.writeUInt16LE(4, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36, "ascii");
  header.writeUInt32LE(data.length, 40);
  writeFileSync(file, Buffer.concat([header, data]));
  return file;
}

function expectProgressEvents(events: ToolRun["events"], name: string, jobId: string) {
  const progress = events.filter((event) => event.name === name);
  expect(progress.length).toBeGreaterThan(0);
  for (const event of progress) {
    expect(jobProgressEventSchema.parse(event.payload).jobId).toBe(jobId);
  }
}

describe.skipIf(invokeTool === "")("core commands answer the page's records", () => {
  let track = "";
  let reference = "";

  beforeAll(() => {
    workDir = mkdtempSync(path.join(tmpdir(), "quenbar-contract-"));
    mkdirSync(path.join(workDir, "audio"));
    track = writeWav(path.join(workDir, "audio", "track.wav"), 8, 220);
    reference = writeWav(path.join(workDir, "audio", "reference.wav"), 3, 330);
  });

  afterAll(() => {
    rmSync(workDir, { recursive: true, force: true });
  });

  it("inspects and analyses a file, reporting the job's progress", async () => {
    const info = await invokeChecked("inspect_audio_file", { path: track });
    expect(info.answer).toMatchObject({ format: "wav", channels: 2, sampleRate: 44100 });

    const analysis = await invokeChecked("analyze_audio_file", { jobId: "job-a", path: track });
    expect(analysis.answer.sampleFrames).toBe(8 * 44100);
    // Long enough for every musical record to be present, so each nested record is checked.
    expect(analysis.answer.musicalAnalysis?.bpm).not.toBeNull();
    expectProgressEvents(analysis.events, "analysis-progress", "job-a");

    const cancel = await invokeChecked("cancel_audio_analysis", { jobId: "no-such-job" });
    expect(cancel.answer).toBe(false);

    const scan = await invokeChecked("scan_audio_folder", { path: path.join(workDir, "audio") });
    expect(scan.answer.supportedCount).toBe(2);
  });

  it("compares two spectra, reporting the job's progress", async () => {
    const comparison = await invokeChecked("compare_audio_spectrum", {
      jobId: "job-s",
      aPath: track,
      bPath: reference,
    });
    expect(comparison.answer.bandDifferences.length).toBeGreaterThan(0);
    expectProgressEvents(comparison.events, "spectrum-progress", "job-s");
  });

  it("loads both player slots and reports each command's state", async () => {
    // Each run is a fresh process, so the player starts empty every time.
    const loaded = await invokeChecked("load_playback_slot", { slot: "b", path: reference });
    expect(loaded.answer.slots.b).toMatchObject({ status: "ready", sampleRate: 44100 });
    const gone = path.join(workDir, "audio", "gone.wav");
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

  it("saves settings and loads them back", async () => {
    const loaded = (await invokeChecked("load_settings", {})).answer;
    const changed: AppSettings = { ...loaded, language: "en", interfaceDensity: "compact" };
    const saved = await invokeChecked("save_settings", { settings: changed });
    expect(saved.answer).toEqual(changed);
    expect((await invokeChecked("load_settings", {})).answer).toEqual(changed);
  });

  it("keeps the recent files and the current session", async () => {
    const added = await invokeChecked("add_recent_file", { path: track });
    expect(added.answer.map((file) => file.path)).toEqual([track]);
    expect((await invokeChecked("load_recent_files", {})).answer).toEqual(added.answer);
    expect((await invokeChecked("open_recent_file", { path: track })).answer).toEqual({
      activePath: track,
    });
    expect((await invokeChecked("load_current_session", {})).answer.activePath).toBe(track);
    expect((await invokeChecked("clear_current_session", {})).answer.activePath).toBeNull();
    expect((await invokeChecked("clear_recent_files", {})).answer).toEqual([]);
  });

  it("stores, imports, checks and deletes a check built from a real analysis", async () => {
    const info = (await invokeChecked("inspect_audio_file", { path: track })).answer;
    const analysis = (await invokeChecked("analyze_audio_file", { jobId: "job-h", path: track })).answer;
    const assessment = buildAnalysisAssessment({ analysis, audioInfo: info, targetId: "club" });
    const entry = buildHistoryEntry(info, analysis, assessment);

    const added = (await invokeChecked("add_analysis_history_entry", { entry })).answer;
    expect(added).toHaveLength(1);
    const { id, createdAtMs, ...storedEntry } = added[0]!;
    expect(id).toBe(`analysis-${createdAtMs}-0`);
    expect(storedEntry).toEqual(entry);

    const imported = (await invokeChecked("import_analysis_history_entry", { entry: added[0]! })).answer;
    expect(imported.map((stored) => stored.id)).toEqual([expect.stringMatching(/^analysis-import-\d+-1$/), id]);
    expect(imported[0]?.createdAtMs).toBe(createdAtMs);
    expect((await invokeChecked("load_analysis_history", {})).answer).toEqual(imported);

    const missing = path.join(workDir, "audio", "gone.wav");
    const paths = (await invokeChecked("check_analysis_history_paths", { paths: [track, ` ${track}`, missing] }))
      .answer;
    expect(paths).toEqual([
      { path: track, available: true },
      { path: missing, available: false },
    ]);

    const afterDelete = (await invokeChecked("delete_analysis_history_entry", { entryId: id })).answer;
    expect(afterDelete.map((stored) => stored.id)).toEqual([imported[0]?.id]);
    expect((await invokeChecked("clear_analysis_history", {})).answer).toEqual([]);
  });

  it("keeps projects with versions, a checklist and a library reference", async () => {
    const info = (await invokeChecked("inspect_audio_file", { path: track })).answer;
    const analysis = (await invokeChecked("analyze_audio_file", { jobId: "job-p", path: track })).answer;
    const assessment = buildAnalysisAssessment({ analysis, audioInfo: info, targetId: "streaming" });
    const history = (
      await invokeChecked("add_analysis_history_entry", { entry: buildHistoryEntry(info, analysis, assessment) })
    ).answer;
    const historyEntry = history[0]!;

    const created = (await invokeChecked("create_track_project", { name: " Song " })).answer;
    const projectId = created[0]!.id;
    expect(created[0]).toMatchObject({ name: "Song", status: "draft", referencePath: null, productionPlan: null });
    await invokeChecked("rename_track_project", { projectId, name: "Song 2" });
    await invokeChecked("set_track_project_status", { projectId, status: "mix" });
    await invokeChecked("update_track_project_notes", { projectId, notes: "warmer" });
    const withVersion = (
      await invokeChecked("add_project_version", { projectId, label: "Mix 1", notes: "", historyEntry })
    ).answer;
    const versionId = withVersion[0]!.versions[0]!.id;
    expect(withVersion[0]!.versions[0]!.historyEntry).toEqual(historyEntry);
    await invokeChecked("update_project_version", { projectId, versionId, label: "Mix 1a", notes: "vocal up" });
    await invokeChecked("relink_project_version_source", {
      projectId,
      versionId,
      path: reference,
      fileName: "reference.wav",
      format: "wav",
    });
    const linked = (await invokeChecked("add_project_linked_file", { projectId, label: "Stems", path: track })).answer;
    await invokeChecked("delete_project_linked_file", { projectId, fileId: linked[0]!.linkedFiles[0]!.id });
    await invokeChecked("set_project_final_analysis", { projectId, historyEntryId: historyEntry.id });
    await invokeChecked("update_project_manual_item", { projectId, itemId: "cover-ready", enabled: true, completed: true });
    const custom = (await invokeChecked("add_project_custom_item", { projectId, label: "Vinyl" })).answer;
    const itemId = custom[0]!.releaseReadiness.customItems[0]!.id;
    await invokeChecked("update_project_custom_item", { projectId, itemId, label: "Vinyl", enabled: true, completed: true });
    await invokeChecked("delete_project_custom_item", { projectId, itemId });
    const reset = (await invokeChecked("reset_project_release_readiness", { projectId })).answer;
    expect(reset[0]!.releaseReadiness.finalAnalysisId).toBe(historyEntry.id);

    const library = (
      await invokeChecked("add_reference_entry", {
        entry: { path: reference, fileName: "reference.wav", title: "Ref", artist: "", tags: [" Pop", "POP"], comment: "", file: info, analysis },
      })
    ).answer;
    const referenceId = library[0]!.id;
    expect(library[0]!.tags).toEqual(["Pop"]);
    await invokeChecked("update_reference_entry", { referenceId, title: "Ref 2", artist: "A", tags: [], comment: "" });
    const withEntry = (await invokeChecked("set_track_project_reference_entry", { projectId, referenceId })).answer;
    expect(withEntry[0]).toMatchObject({ referenceId, referencePath: reference });
    const relinked = (
      await invokeChecked("relink_reference_entry", { referenceId, path: track, fileName: "track.wav", file: info, analysis: null })
    ).answer;
    expect(relinked[0]!.analysis).toBeNull();
    expect((await invokeChecked("load_track_projects", {})).answer[0]!.referencePath).toBe(track);
    expect((await invokeChecked("load_references", {})).answer).toEqual(relinked);
    expect((await invokeChecked("delete_reference_entry", { referenceId })).answer).toEqual([]);
    await invokeChecked("set_track_project_reference", { projectId, referencePath: null });
    await invokeChecked("delete_project_version", { projectId, versionId });
    const gone = path.join(workDir, "audio", "gone.wav");
    for (const cmd of ["check_project_paths", "check_reference_paths"] as const) {
      expect((await invokeChecked(cmd, { paths: [track, gone] })).answer).toEqual([
        { path: track, available: true },
        { path: gone, available: false },
      ]);
    }
    expect((await invokeChecked("delete_track_project", { projectId })).answer).toEqual([]);
  }, 30_000);

  it("records, loads and resets the ear-training progress", async () => {
    const session: EarTrainingSessionRecord = {
      completedAtMs: 1_700_000_000_000,
      course: "fundamentals",
      difficulty: "standard",
      correct: 4,
      total: 5,
      bySkill: [
        { skill: "pan", correct: 1, total: 2 },
        { skill: "eq", correct: 2, total: 2 },
        { skill: "gain", correct: 1, total: 1 },
      ],
    };
    expect((await invokeChecked("load_ear_training_progress", {})).answer).toEqual(EMPTY_PROGRESS);
    const recorded = (await invokeChecked("record_ear_training_session", { session })).answer;
    expect(recorded.sessions).toEqual([session]);
    expect((await invokeChecked("load_ear_training_progress", {})).answer).toEqual(recorded);
    await expect(runTool("record_ear_training_session", { session: { ...session, total: 11 } })).rejects.toThrow(
      "Ear training progress is invalid: session total must be between 5 and 10",
    );
    expect((await invokeChecked("reset_ear_training_progress", {})).answer).toEqual(EMPTY_PROGRESS);
  });

  it("opens search and official pages through the desktop's opener", async () => {
    // A stand-in opener on PATH; with no desktop handler to find, the launcher uses it.
    const bin = path.join(workDir, "bin");
    const opened = path.join(workDir, "opened");
    mkdirSync(bin, { recursive: true });
    writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
    const desktop = { PATH: bin, XDG_DATA_DIRS: bin, XDG_CONFIG_HOME: bin };

    await invokeChecked("open_creative_reference_search", { platform: "spotify", searchQuery: " Drum & Bass " }, desktop);
    await invokeChecked("open_daw_manual", { sourceUrl: "https://www.ableton.com/en/manual/mixing/" }, desktop);
    await invokeChecked("open_plugin_product_page", { productUrl: "https://www.fabfilter.com/products/pro-ds" }, desktop);
    await expect(
      runTool("open_daw_manual", { sourceUrl: "https://www.fabfilter.com/products/pro-ds" }, desktop),
    ).rejects.toThrow("DAW manual URL is not allowlisted.");
    expect(readFileSync(opened, "utf8").split("\n")).toEqual([
      "https://open.spotify.com/search/Drum%20%26%20Bass",
      "https://www.ableton.com/en/manual/mixing/",
      "https://www.fabfilter.com/products/pro-ds",
      "",
    ]);
  });

  it("opens every official address of the planner's guides and plugin catalog", async () => {
    const bin = path.join(workDir, "planner-bin");
    const opened = path.join(workDir, "planner-opened");
    mkdirSync(bin, { recursive: true });
    writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
    const desktop = { PATH: bin, XDG_DATA_DIRS: bin, XDG_CONFIG_HOME: bin };
    const manuals = [
      ...new Set([...DawStepGuideCatalog.entries, ...DAW_IMPORT_GUIDES].map((guide) => guide.officialSourceUrl)),
    ];
    const pages = [...new Set(PluginCatalog.entries.map((entry) => entry.officialProductUrl))];
    for (const sourceUrl of manuals) await invokeChecked("open_daw_manual", { sourceUrl }, desktop);
    for (const productUrl of pages) await invokeChecked("open_plugin_product_page", { productUrl }, desktop);
    expect(readFileSync(opened, "utf8").split("\n")).toEqual([...manuals, ...pages, ""]);
  });

  it("refuses the production profiles and plans the planner refuses", async () => {
    const projectId = (await invokeChecked("create_track_project", { name: "Refusals" })).answer[0]!.id;
    const beat = beatProfile();
    const [only] = beat.workflowSplit.assignments;
    const profiles: [string, ProductionProfile][] = [
      ["version 2", { ...beat, profileVersion: 2 as 1 }],
      ["no DAW", { ...beat, workflowSplit: { assignments: [] } }],
      ["three DAWs", { ...beat, workflowSplit: twoDawSplit("beat", "fl-studio", "logic-pro", ["mixing"]) }],
      ["vocal material for a beat", { ...beat, materialReadiness: "vocals-and-stems" }],
      ["one DAW twice", { ...beat, workflowSplit: { assignments: [{ dawId: "other", areas: ["beat-production"] }, { ...only!, areas: ["arrangement", "mixing", "mastering", "export"] }] } }],
      ["a DAW without areas", { ...beat, workflowSplit: { assignments: [only!, { dawId: "fl-studio", areas: [] }] } }],
      ["a vocal area in a beat", { ...beat, workflowSplit: { assignments: [{ ...only!, areas: [...only!.areas, "vocal-recording"] }] } }],
      ["an uncovered area", { ...beat, workflowSplit: { assignments: [{ ...only!, areas: only!.areas.slice(0, 4) }] } }],
      ["an area in two places", { ...beat, workflowSplit: { assignments: [only!, { dawId: "fl-studio", areas: ["export"] }] } }],
    ];
    profiles[2]![1].workflowSplit.assignments.push({ dawId: "ableton-live", areas: ["export"] });
    for (const [name, productionProfile] of profiles) {
      expect(profileProblems(productionProfile), name).not.toEqual([]);
      await expect(runTool("set_project_production_profile", { projectId, productionProfile }), name).rejects.toThrow(
        "Production profile is invalid",
      );
    }

    await invokeChecked("set_project_production_profile", { projectId, productionProfile: beat });
    const plan = buildProductionPlan(beat, null);
    const plans: [string, unknown][] = [
      ["a moved step", { ...plan, steps: plan.steps.map((step, index) => (index === 0 ? { ...step, dawId: "fl-studio" } : step)) }],
      ["a missing step", { ...plan, steps: plan.steps.slice(1) }],
      ["too few steps", { ...plan, steps: plan.steps.slice(0, 2) }],
      ["an unknown direction", { ...plan, creativeContext: { briefVersion: 1, catalogVersion: 1, directionId: "polka", subgenreId: null } }],
      ["an unknown style cue", { ...plan, musicalInsight: { sourceHistoryEntryId: "h-1", styleCueId: "wobble" } }],
      ["a blank history entry", { ...plan, musicalInsight: { sourceHistoryEntryId: "  ", styleCueId: "dense-motion" } }],
      ["version 2", { ...plan, planVersion: 2 }],
    ];
    for (const [name, productionPlan] of plans) {
      expect(planProblems(productionPlan), name).not.toEqual([]);
      await expect(runTool("set_project_production_plan", { projectId, productionPlan }), name).rejects.toThrow();
    }
    await invokeChecked("set_project_production_plan", { projectId, productionPlan: plan });
  });

  it("checks an export name and renames the file", async () => {
    const source = writeWav(path.join(workDir, "audio", "take 3.wav"), 0.1, 440);
    const fileName = "Nova - Night Drive - Master - 124 BPM.wav";
    const destinationPath = path.join(workDir, "audio", fileName);
    const check = (await invokeChecked("check_export_name_destination", { sourcePath: source, fileName })).answer;
    expect(check).toEqual({ sourcePath: source, destinationPath, conflict: false, samePath: false });
    expect((await invokeChecked("check_export_name_destination", { sourcePath: source, fileName: "TAKE 3.wav" })).answer)
      .toMatchObject({ samePath: true, conflict: false });
    expect((await invokeChecked("rename_export_file", { sourcePath: source, fileName })).answer).toBe(destinationPath);
    await expect(runTool("rename_export_file", { sourcePath: destinationPath, fileName: "track.wav" })).rejects.toThrow(
      "Destination file already exists.",
    );
  });

  it("sets a project's brief, profile and plan, answering them as stored", async () => {
    const created = (await invokeChecked("create_track_project", { name: "Night Drive" })).answer;
    const projectId = created[0]!.id;
    const creativeBrief: CreativeBriefDraft = {
      briefVersion: 1,
      catalogVersion: 1,
      answers: {
        moods: ["dark", "tense"],
        energy: "high",
        grooves: ["half-time"],
        density: "sparse",
        vocals: ["rap"],
        instruments: ["808", "synths"],
        contexts: ["club"],
      },
      choices: [
        { role: "foundation", directionId: "trap-drill", subgenreId: "uk-drill" },
        { role: "influence", directionId: "techno", subgenreId: null },
        { role: "experiment", directionId: "ambient-cinematic", subgenreId: null },
      ],
    };
    // Every intent's plan as the page's planner builds it is the plan the core expects.
    const profiles: ProductionProfile[] = [
      beatProfile(),
      beatProfile({ projectIntent: "instrumental", workflowSplit: singleDawSplit("instrumental", "logic-pro") }),
      vocalProfile(),
      vocalProfile({
        projectIntent: "rap-track",
        workflowSplit: twoDawSplit("rap-track", "fl-studio", "fender-studio-pro", ["mixing", "mastering", "export"]),
      }),
      vocalProfile({
        projectIntent: "recording-mix",
        materialReadiness: "vocal-recordings",
        workflowSplit: singleDawSplit("recording-mix", "other"),
      }),
    ];
    await invokeChecked("set_project_creative_brief", { projectId, creativeBrief });
    for (const productionProfile of profiles) {
      await invokeChecked("set_project_production_profile", { projectId, productionProfile });
      const productionPlan = buildProductionPlan(productionProfile, creativeBrief);
      const planned = (await invokeChecked("set_project_production_plan", { projectId, productionPlan })).answer;
      expect(planned[0]).toMatchObject({ creativeBrief, productionProfile });
      // The stored plan is the plan the page built, key for key (an unchosen insight is null on both sides).
      expect(JSON.stringify(planned[0]!.productionPlan)).toBe(JSON.stringify(productionPlan));
    }
    const productionPlan = buildProductionPlan(profiles[0]!, creativeBrief);
    await invokeChecked("set_project_production_profile", { projectId, productionProfile: profiles[0]! });
    await invokeChecked("set_project_production_plan", { projectId, productionPlan });

    const cleared = (await invokeChecked("set_project_creative_brief", { projectId, creativeBrief: null })).answer;
    expect(cleared[0]).toMatchObject({ creativeBrief: null, productionPlan: null });
    await expect(
      runTool("set_project_production_plan", { projectId, productionPlan: { ...productionPlan, steps: [] } }),
    ).rejects.toThrow("Production plan is invalid: steps must contain 3-48 entries");
  });
});
