import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { HandoffGuide } from "./HandoffGuide";
import { buildProductionPlan } from "./planGenerator";
import { beatProfile, vocalProfile } from "./productionFixtures";
import type { ProductionPlan } from "../../records/production";
import { ProductionProfileWorkspace } from "./ProductionProfileWorkspace";
import { twoDawSplit } from "./workflowSplits";
import { renderInLanguage } from "../../testing/renderInLanguage";

function button(name: string | RegExp): HTMLButtonElement {
  const matches = [...document.querySelectorAll("button")].filter((element) => {
    const label = (element.textContent ?? "").trim();
    return typeof name === "string" ? label === name : name.test(label);
  });
  if (matches.length !== 1) throw new Error(`${matches.length} buttons named ${String(name)}`);
  return matches[0]!;
}

const choose = (label: string) => fireEvent.click(screen.getByRole("radio", { name: new RegExp(`^${label}`) }));

// Saves answer at once; fake timers keep the clock still, so settle() runs what the answers set off
// and nothing waits on a timeout that a slow machine could miss.
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

let shell: FakeShell;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  shell = installFakeShell();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("production workspace in a project", () => {
  it("walks the wizard with two DAWs, saves the profile, then builds and saves the plan", async () => {
    const onSave = vi.fn(async () => undefined);
    const onSavePlan = vi.fn(async () => undefined);
    const onPlanChange = vi.fn();
    renderInLanguage(<ProductionProfileWorkspace projectName="Night drive" onSave={onSave} onSavePlan={onSavePlan} onPlanChange={onPlanChange} />);

    fireEvent.click(button("Get my plan"));
    expect(screen.getByText("Step 1 of 4")).toBeTruthy();
    expect(button("Continue").disabled).toBe(true);
    choose("Vocal track");
    fireEvent.click(button("Continue"));
    choose("Idea");
    fireEvent.click(button("Continue"));
    choose("FL Studio");
    choose("Two DAWs");
    expect(screen.getByText("Step 3 of 5")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "ableton-live" } });
    fireEvent.click(button("Continue"));
    for (const area of ["Vocal recording", "Vocal editing"]) {
      fireEvent.click(screen.getByRole("radiogroup", { name: area }).querySelector("input")!);
    }
    fireEvent.click(button("Continue"));
    choose("With explanations");
    choose("Not prepared yet");
    choose("Free plugins allowed");
    fireEvent.click(button("Show my plan"));

    expect(screen.getByText("Export and transfer points will follow this split.")).toBeTruthy();
    fireEvent.click(button("Save profile"));
    await settle();
    expect(screen.getByText("Profile saved in this project")).toBeTruthy();
    expect(onSave).toHaveBeenCalledWith(vocalProfile());

    fireEvent.click(button("Build production plan"));
    expect(screen.getByText("Your three next actions")).toBeTruthy();
    expect(screen.getAllByText("Prepare the working session").length).toBeGreaterThan(0);
    expect(screen.getByText("Genre not selected yet")).toBeTruthy();
    const plan = onPlanChange.mock.lastCall![0] as ProductionPlan;
    expect(plan.steps).toHaveLength(27);

    fireEvent.click(button("Save plan"));
    await settle();
    expect(screen.getByText("Plan saved in this project")).toBeTruthy();
    expect(onSavePlan).toHaveBeenCalledWith(plan);
    expect(button("Save plan").disabled).toBe(true);
  });

  it("shows a danger line when a save fails and lets the user retry", async () => {
    const onSave = vi.fn().mockRejectedValueOnce(new Error("disk full")).mockResolvedValueOnce(undefined);
    renderInLanguage(<ProductionProfileWorkspace initialProfile={null} onSave={onSave} />, "ru");
    fireEvent.click(button("Получить план"));
    choose("Бит");
    fireEvent.click(button("Далее"));
    choose("Сведение");
    fireEvent.click(button("Далее"));
    choose("Другая DAW");
    fireEvent.click(button("Далее"));
    choose("Технически");
    choose("Stems");
    choose("Только встроенные");
    fireEvent.click(button("Показать план"));
    fireEvent.click(button("Сохранить профиль"));
    await settle();
    expect(screen.getByText("Не удалось сохранить профиль. Попробуйте ещё раз.")).toBeTruthy();
    fireEvent.click(button("Сохранить профиль"));
    await settle();
    expect(screen.getByText("Профиль сохранён в проекте")).toBeTruthy();
  });

  it("opens on a stored plan only while it is current", () => {
    const plan = buildProductionPlan(vocalProfile(), null);
    const { unmount } = renderInLanguage(<ProductionProfileWorkspace initialProfile={vocalProfile()} initialPlan={plan} />);
    expect(screen.getByText("What to do next")).toBeTruthy();
    unmount();
    renderInLanguage(<ProductionProfileWorkspace initialProfile={vocalProfile({ productionStage: "mixing" })} initialPlan={plan} />);
    expect(screen.queryByText("What to do next")).toBeNull();
    expect(screen.getByText("Your production profile")).toBeTruthy();
  });

  it("shows musical insight cues and stores the chosen one in the plan", () => {
    const onPlanChange = vi.fn();
    const plan = buildProductionPlan(beatProfile(), null);
    renderInLanguage(
      <ProductionProfileWorkspace
        initialProfile={beatProfile()}
        initialPlan={plan}
        onPlanChange={onPlanChange}
        musicalInsightContext={{
          sourceHistoryEntryId: "h-7",
          sourceFileName: "final.wav",
          musicalAnalysis: {
            analyzedSeconds: 60,
            bpm: null,
            key: null,
            loopInspector: {} as never,
            energyProfile: { segments: [], dynamicRangeDb: 9, peakSegmentIndex: 0 },
            transientProfile: null,
          },
        }}
      />,
    );
    expect(screen.getByText("Choose the character that matches your intent")).toBeTruthy();
    fireEvent.click(button(/^Contrasting sections/));
    expect(onPlanChange).toHaveBeenLastCalledWith({ ...plan, musicalInsight: { sourceHistoryEntryId: "h-7", styleCueId: "section-contrast" } });
  });
});

describe("standalone planner", () => {
  it("builds the plan straight after the wizard", () => {
    const onPlanChange = vi.fn();
    renderInLanguage(<ProductionProfileWorkspace persistenceMode="standalone" onPlanChange={onPlanChange} />);
    fireEvent.click(button("Get my plan"));
    choose("Recording or mixing");
    fireEvent.click(button("Continue"));
    choose("Export");
    fireEvent.click(button("Continue"));
    choose("Logic Pro");
    fireEvent.click(button("Continue"));
    choose("Simple");
    choose("Vocal recordings");
    choose("Paid plugins allowed");
    fireEvent.click(button("Show my plan"));
    expect(onPlanChange).toHaveBeenLastCalledWith(expect.objectContaining({ planVersion: 1 }));
    expect(screen.getAllByText("Define the export format").length).toBeGreaterThan(0);
    expect(button("Save to a project")).toBeTruthy();
  });
});

describe("handoff guide", () => {
  const twoWay = beatProfile({ workflowSplit: twoDawSplit("beat", "fl-studio", "other", ["mixing"]) });
  const reviewed = new Date("2026-09-01T00:00:00Z");

  it("keeps checklist marks per run and shows the neutral texts for another DAW", () => {
    renderInLanguage(<HandoffGuide profile={twoWay} now={reviewed} />);
    expect(screen.getByText("Between DAWs")).toBeTruthy();
    expect(screen.getByText("FL Studio → Other DAW")).toBeTruthy();
    expect(screen.getByText("Separate audio tracks")).toBeTruthy();
    for (const box of screen.getAllByRole("checkbox")) fireEvent.click(box);
    expect(screen.getByText("7 of 7")).toBeTruthy();
    expect(screen.getByText("This handoff is ready for a final listening check.")).toBeTruthy();
    fireEvent.click(button("Final export"));
    expect(screen.getByText("Final export in FL Studio")).toBeTruthy();
    expect(screen.getByText("0 of 7")).toBeTruthy();
    fireEvent.click(button("Transfer 2"));
    expect(screen.getByText("PCM/WAV export")).toBeTruthy();
    fireEvent.click(button("Transfer 1"));
    expect(screen.getByText("7 of 7")).toBeTruthy();

    const toggle = button("Check the stems folder");
    expect(toggle.getAttribute("aria-expanded")).toBe("false");
    fireEvent.click(toggle);
    expect(button("Close stems check").getAttribute("aria-expanded")).toBe("true");
    expect(document.querySelector(".production-handoff-stem-check")!.children.length).toBeGreaterThan(0);
  });

  it("opens the official manual through the core and says so when it cannot", async () => {
    shell.answer("open_daw_manual", null);
    renderInLanguage(<HandoffGuide profile={beatProfile({ workflowSplit: twoDawSplit("beat", "fl-studio", "ableton-live", ["export"]) })} now={reviewed} />);
    expect(screen.getByText("File → Export")).toBeTruthy();
    fireEvent.click(screen.getAllByText("Official manual")[0]!);
    await settle();
    expect(shell.callsOf("open_daw_manual")).toHaveLength(1);
    expect(shell.callsOf("open_daw_manual")[0]).toEqual({
      sourceUrl: "https://www.image-line.com/fl-studio-learning/fl-studio-online-manual/html/fformats_save_wav.htm",
    });
    shell.fail("open_daw_manual", "DAW manual could not open the requested page.");
    fireEvent.click(screen.getAllByText("Official manual")[0]!);
    await settle();
    expect(screen.getByText("The official manual could not be opened.")).toBeTruthy();
  });

  it("drops guides once their review is stale", () => {
    renderInLanguage(<HandoffGuide profile={beatProfile({ workflowSplit: twoDawSplit("beat", "fl-studio", "ableton-live", ["export"]) })} now={new Date("2027-08-01T00:00:00Z")} />);
    expect(screen.getByText("PCM/WAV export")).toBeTruthy();
    expect(screen.queryByText("Official manual")).toBeNull();
  });
});
