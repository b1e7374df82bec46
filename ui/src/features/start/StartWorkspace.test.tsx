import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { briefFromRecommendation } from "../creative-direction/briefConversion";
import type { CreativeBriefDraft } from "../../records/creative";
import { findCreativeDirection } from "../creative-direction/directionCatalog";
import { ideaAnswers } from "../creative-direction/randomIdea";
import { recommendCreativeDirections } from "../creative-direction/recommendationEngine";
import { buildProductionPlan } from "../production/planGenerator";
import { beatProfile } from "../production/productionFixtures";
import type { ProductionProfileWorkspaceProps } from "../production/ProductionProfileWorkspace";
import type { TrackProject } from "../../records/projects";
import { createIntentStore, IntentContext, type Intent } from "../../sections/intents";
import type { StartClient } from "./startSave";
import { checkFixture, projectFixture } from "./startFixtures";
import { StartWorkspace, type StartWorkspaceProps } from "./StartWorkspace";
import { renderInLanguage } from "../../testing/renderInLanguage";
import type { Language } from "../../i18n/translate";

const profile = beatProfile();
const plan = buildProductionPlan(profile, null);

/** Stands in for the track planner: reports a profile and a plan, then asks to save. */
function FakePlanner({ onProfileChange, onPlanChange, onRequestSaveToProject }: ProductionProfileWorkspaceProps) {
  return (
    <div>
      <button
        type="button"
        onClick={() => {
          onProfileChange?.(profile);
          onPlanChange?.(plan);
        }}
      >
        build plan
      </button>
      <button type="button" onClick={onRequestSaveToProject}>
        save to project
      </button>
    </div>
  );
}

function client(projects: TrackProject[], overrides: Partial<StartClient> = {}): StartClient {
  return {
    loadProjects: vi.fn(async () => projects),
    loadHistory: vi.fn(async () => [checkFixture("h1", "mix.wav", 1, 8)]),
    createProject: vi.fn(async (name: string) => [projectFixture("new", name, 10), ...projects]),
    setCreativeBrief: vi.fn(async () => projects),
    setProductionProfile: vi.fn(async () => [projectFixture("new", "Night Demo", 11), ...projects]),
    setProductionPlan: vi.fn(async () => [projectFixture("new", "Night Demo", 12), ...projects]),
    confirm: vi.fn(async () => true),
    ...overrides,
  };
}

/** Mounts Start in a shell of its own; `waiting` are requests raised before it mounted. */
function renderStart(
  { language = "en", ...overrides }: Partial<StartWorkspaceProps> & { language?: Language } = {},
  waiting: Intent[] = [],
) {
  const props: StartWorkspaceProps = {
    client: client([projectFixture("p1", "Alpha", 5)]),
    hasBridge: true,
    productionWorkspace: FakePlanner,
    ...overrides,
  };
  const intents = createIntentStore();
  waiting.forEach((intent) => intents.dispatch(intent));
  // What Start asks of the shell, in order.
  const asked: Intent[] = [];
  for (const kind of ["check-track", "show-section", "continue-check", "show-project"] as const) {
    intents.subscribe(kind, (intent) => asked.push(intent));
  }
  renderInLanguage(
    <IntentContext.Provider value={intents}>
      <StartWorkspace {...props} />
    </IntentContext.Provider>,
    language,
  );
  return { props, asked, raise: (intent: Intent) => act(() => intents.dispatch(intent)) };
}

const cardNames = () =>
  [...document.querySelectorAll<HTMLButtonElement>(".start-card")].map((card) => card.getAttribute("aria-label"));

describe("the Start screen", () => {
  it("labels the five cards in order with title, body and outcome, in both languages", async () => {
    renderStart();
    expect(cardNames()).toEqual([
      "Find a direction. Choose a genre foundation or generate a coherent idea from your taste. Genre, subgenre and a clear starting point",
      "Plan my track. Answer a few questions and get the three next actions for your DAW. 3 next actions for your DAW",
      "Check a track. Open one file and see what is ready, what needs attention and what to fix first. BPM, key and the main release risk",
      "Compare with a reference. Put two files side by side without letting the louder one win automatically. Fair A/B with Loudness Match",
      "Train your ears. Build confidence from EQ and stereo basics to compression and musical effects. Two courses with instant feedback",
    ]);
    await screen.findByText("Latest active project");
    renderStart({ language: "ru" });
    const russian = cardNames().slice(5);
    expect(russian).toHaveLength(5);
    expect(russian[0]).toMatch(/^Найти направление\. /);
  });

  it("marks its header and every card for the introduction's tours", () => {
    renderStart();
    expect(document.querySelector("[data-tour=start-actions]")?.classList.contains("start-intro")).toBe(true);
    const anchors = [...document.querySelectorAll(".start-card")].map((card) => card.getAttribute("data-tour"));
    expect(anchors).toEqual(["start-direction", "start-production", "start-check", "start-compare", "start-training"]);
  });

  it("hands the other three tasks to the shell and continues the newest work", async () => {
    const { asked } = renderStart();
    fireEvent.click(screen.getByRole("button", { name: /^Check a track\./ }));
    fireEvent.click(screen.getByRole("button", { name: /^Compare with a reference\./ }));
    fireEvent.click(screen.getByRole("button", { name: /^Train your ears\./ }));
    fireEvent.click(await screen.findByRole("button", { name: /Continue.*Alpha/ }));
    expect(asked).toEqual([
      { kind: "check-track" },
      { kind: "show-section", section: "reference" },
      { kind: "show-section", section: "training" },
      { kind: "show-project", projectId: "p1", tab: "overview" },
    ]);
  });

  it("warns when recent work cannot be loaded and then offers only a new project", async () => {
    renderStart({ client: client([], { loadHistory: vi.fn(async () => Promise.reject("storage")) }) }, [
      { kind: "open-production" },
    ]);
    fireEvent.click(screen.getByText("build plan"));
    fireEvent.click(screen.getByText("save to project"));
    await waitFor(() => expect(screen.getByRole("radio", { name: "New project" })).toHaveProperty("checked", true));
    expect(screen.getByRole("radio", { name: "Existing project" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByText("Back to Start"));
    expect(
      await screen.findByText("Latest work could not be loaded. The main actions are still available."),
    ).toBeTruthy();
  });

  // A direction saved into a project from Start, then a plan made on Start for the same project.
  it.each([
    ["the project's direction", true],
    ["no direction for a project without one", false],
  ])("hands the planner %s", async (_case, withBrief) => {
    const brief: CreativeBriefDraft = briefFromRecommendation(
      recommendCreativeDirections(ideaAnswers(findCreativeDirection("pop")!)!),
    );
    const seen: Array<CreativeBriefDraft | null | undefined> = [];
    const Planner = (props: ProductionProfileWorkspaceProps) => {
      seen.push(props.creativeBrief);
      return null;
    };
    const project = projectFixture("p1", "Alpha", 5, { creativeBrief: withBrief ? brief : null });
    const { raise } = renderStart({ client: client([project]), productionWorkspace: Planner });
    await screen.findByText("Latest active project");
    raise({ kind: "open-production" });
    await waitFor(() => expect(seen.length).toBeGreaterThan(0));
    expect(seen.at(-1) ?? null).toEqual(withBrief ? brief : null);
  });

  it("opens subviews on the shell's requests and discards an unsaved result on reset", async () => {
    const { raise } = renderStart();
    await screen.findByText("Latest active project");
    raise({ kind: "open-production" });
    fireEvent.click(screen.getByText("build plan"));
    fireEvent.click(screen.getByText("save to project"));
    expect(screen.getByRole("form", { name: "Save this production plan" })).toBeTruthy();
    raise({ kind: "open-start" });
    expect(screen.queryByRole("form")).toBeNull();
    expect(cardNames()).toHaveLength(5);
    // Back in the planner, nothing from before is left to save.
    raise({ kind: "open-production" });
    fireEvent.click(screen.getByText("save to project"));
    expect(screen.queryByRole("form")).toBeNull();
  });

  it("saves a plan to a new project only with a real name, then offers to open it", async () => {
    const startClient = client([projectFixture("p1", "Alpha", 5)]);
    const { asked } = renderStart({ client: startClient }, [{ kind: "open-production" }]);
    fireEvent.click(screen.getByText("build plan"));
    await waitFor(() => expect(startClient.loadProjects).toHaveBeenCalled());
    const scrolled = vi.fn();
    HTMLFormElement.prototype.scrollIntoView = scrolled;
    fireEvent.click(screen.getByText("save to project"));
    // The panel opens under a long result and is brought into view.
    expect(scrolled).toHaveBeenCalledWith({ block: "nearest" });
    delete (HTMLFormElement.prototype as Partial<HTMLFormElement>).scrollIntoView;
    fireEvent.click(await screen.findByRole("radio", { name: "New project" }));
    const name = screen.getByRole("textbox", { name: "New project name" });
    expect(name.getAttribute("maxlength")).toBe("80");
    expect(document.activeElement).toBe(name);
    fireEvent.change(name, { target: { value: "   " } });
    expect(screen.getByRole("button", { name: "Save plan" })).toHaveProperty("disabled", true);
    fireEvent.change(name, { target: { value: "Night Demo" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Save plan" }));
    });
    expect(await screen.findByText("Saved in “Night Demo”")).toBeTruthy();
    expect(startClient.createProject).toHaveBeenCalledWith("Night Demo");
    fireEvent.click(screen.getByRole("button", { name: "Open project" }));
    expect(asked).toEqual([{ kind: "show-project", projectId: "new", tab: "production" }]);
  });

  it("keeps the panel open with the error line when saving fails", async () => {
    const failing = client([projectFixture("p1", "Alpha", 5)], { setProductionProfile: vi.fn(async () => Promise.reject("disk full")) });
    renderStart({ client: failing }, [{ kind: "open-production" }]);
    await waitFor(() => expect(failing.loadProjects).toHaveBeenCalled());
    fireEvent.click(screen.getByText("build plan"));
    fireEvent.click(screen.getByText("save to project"));
    await act(async () => {
      fireEvent.click(await screen.findByRole("button", { name: "Save plan" }));
    });
    expect(await screen.findByText("The track plan could not be saved. Try again.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Save plan" })).toHaveProperty("disabled", false);
  });
});
