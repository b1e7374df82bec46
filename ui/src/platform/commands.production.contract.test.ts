// The core's production and link commands through quenbar-invoke, checked against the page's records.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import type { CreativeBriefDraft } from "../records/creative";
import { DAW_IMPORT_GUIDES, DawStepGuideCatalog } from "../features/production/dawGuides";
import { buildProductionPlan, planProblems } from "../features/production/planGenerator";
import { PluginCatalog } from "../features/production/pluginCatalog";
import { profileProblems } from "../features/production/profileChecks";
import { beatProfile, vocalProfile } from "../features/production/productionFixtures";
import type { ProductionProfile } from "../records/production";
import { singleDawSplit, twoDawSplit } from "../features/production/workflowSplits";
import { invokeChecked, invokeTool, runTool, suiteContractFolder } from "../testing/commandContract";

describe.skipIf(invokeTool === "")("core production and link commands answer the page's records", () => {
  const folder = suiteContractFolder();

  it("opens search and official pages through the desktop's opener", async () => {
    // A stand-in opener on PATH; with no desktop handler to find, the launcher uses it.
    const bin = path.join(folder.workDir, "bin");
    const opened = path.join(folder.workDir, "opened");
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
    const bin = path.join(folder.workDir, "planner-bin");
    const opened = path.join(folder.workDir, "planner-opened");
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
