// The core's storage commands through quenbar-invoke, checked against the page's records.
import path from "node:path";
import { describe, expect, it } from "vitest";
import { buildAnalysisAssessment } from "../features/assessment/analysisAssessment";
import { EMPTY_PROGRESS, type EarTrainingSessionRecord } from "../records/earTraining";
import { buildHistoryEntry } from "../features/history/historyEntryBuilder";
import type { AppSettings } from "../records/settings";
import { invokeChecked, invokeTool, runTool, suiteContractFolder } from "../testing/commandContract";

describe.skipIf(invokeTool === "")("core storage commands answer the page's records", () => {
  const folder = suiteContractFolder();

  it("saves settings and loads them back", async () => {
    const loaded = (await invokeChecked("load_settings", {})).answer;
    const changed: AppSettings = { ...loaded, language: "en", interfaceDensity: "compact" };
    const saved = await invokeChecked("save_settings", { settings: changed });
    expect(saved.answer).toEqual(changed);
    expect((await invokeChecked("load_settings", {})).answer).toEqual(changed);
  });

  it("keeps the recent files and the current session", async () => {
    const added = await invokeChecked("add_recent_file", { path: folder.track });
    expect(added.answer.map((file) => file.path)).toEqual([folder.track]);
    expect((await invokeChecked("load_recent_files", {})).answer).toEqual(added.answer);
    expect((await invokeChecked("open_recent_file", { path: folder.track })).answer).toEqual({
      activePath: folder.track,
    });
    expect((await invokeChecked("load_current_session", {})).answer.activePath).toBe(folder.track);
    expect((await invokeChecked("clear_current_session", {})).answer.activePath).toBeNull();
    expect((await invokeChecked("clear_recent_files", {})).answer).toEqual([]);
  });

  it("stores, imports, checks and deletes a check built from a real analysis", async () => {
    const info = (await invokeChecked("inspect_audio_file", { path: folder.track })).answer;
    const analysis = (await invokeChecked("analyze_audio_file", { jobId: "job-h", path: folder.track })).answer;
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

    const missing = path.join(folder.workDir, "audio", "gone.wav");
    const paths = (await invokeChecked("check_analysis_history_paths", { paths: [folder.track, ` ${folder.track}`, missing] }))
      .answer;
    expect(paths).toEqual([
      { path: folder.track, available: true },
      { path: missing, available: false },
    ]);

    const afterDelete = (await invokeChecked("delete_analysis_history_entry", { entryId: id })).answer;
    expect(afterDelete.map((stored) => stored.id)).toEqual([imported[0]?.id]);
    expect((await invokeChecked("clear_analysis_history", {})).answer).toEqual([]);
  });

  it("keeps projects with versions, a checklist and a library reference", async () => {
    const info = (await invokeChecked("inspect_audio_file", { path: folder.track })).answer;
    const analysis = (await invokeChecked("analyze_audio_file", { jobId: "job-p", path: folder.track })).answer;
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
      path: folder.reference,
      fileName: "reference.wav",
      format: "wav",
    });
    const linked = (await invokeChecked("add_project_linked_file", { projectId, label: "Stems", path: folder.track })).answer;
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
        entry: { path: folder.reference, fileName: "reference.wav", title: "Ref", artist: "", tags: [" Pop", "POP"], comment: "", file: info, analysis },
      })
    ).answer;
    const referenceId = library[0]!.id;
    expect(library[0]!.tags).toEqual(["Pop"]);
    await invokeChecked("update_reference_entry", { referenceId, title: "Ref 2", artist: "A", tags: [], comment: "" });
    const withEntry = (await invokeChecked("set_track_project_reference_entry", { projectId, referenceId })).answer;
    expect(withEntry[0]).toMatchObject({ referenceId, referencePath: folder.reference });
    const relinked = (
      await invokeChecked("relink_reference_entry", { referenceId, path: folder.track, fileName: "track.wav", file: info, analysis: null })
    ).answer;
    expect(relinked[0]!.analysis).toBeNull();
    expect((await invokeChecked("load_track_projects", {})).answer[0]!.referencePath).toBe(folder.track);
    expect((await invokeChecked("load_references", {})).answer).toEqual(relinked);
    expect((await invokeChecked("delete_reference_entry", { referenceId })).answer).toEqual([]);
    await invokeChecked("set_track_project_reference", { projectId, referencePath: null });
    await invokeChecked("delete_project_version", { projectId, versionId });
    const gone = path.join(folder.workDir, "audio", "gone.wav");
    for (const cmd of ["check_project_paths", "check_reference_paths"] as const) {
      expect((await invokeChecked(cmd, { paths: [folder.track, gone] })).answer).toEqual([
        { path: folder.track, available: true },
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
});
