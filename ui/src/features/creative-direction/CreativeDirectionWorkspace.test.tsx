import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { briefFromRecommendation } from "./briefConversion";
import type { CreativeBriefDraft } from "../../records/creative";
import { CreativeDirectionWorkspace } from "./CreativeDirectionWorkspace";
import { CreativeDirectionCatalog, findCreativeDirection } from "./directionCatalog";
import { ideaAnswers } from "./randomIdea";
import { recommendCreativeDirections } from "./recommendationEngine";
import { TASTE_PROFILE_KEY } from "./tasteProfile";
import { renderInLanguage } from "../../testing/renderInLanguage";

function briefFor(directionId: string): CreativeBriefDraft {
  return briefFromRecommendation(recommendCreativeDirections(ideaAnswers(findCreativeDirection(directionId)!)!));
}

/** The one button whose label (aria-label, else text) is the name; cheaper than a role query on a big page. */
function button(name: string | RegExp): HTMLButtonElement {
  const matches = [...document.querySelectorAll("button")].filter((element) => {
    const label = element.getAttribute("aria-label") ?? element.textContent ?? "";
    return typeof name === "string" ? label.trim() === name : name.test(label.trim());
  });
  if (matches.length !== 1) {
    throw new Error(`${matches.length} buttons named ${String(name)}`);
  }
  return matches[0]!;
}

const optionButtons = () => [...document.querySelectorAll<HTMLButtonElement>(".creative-option__choice")];

/** Answers the seven guided steps with the first option of each (two instruments). */
function answerEveryStep() {
  fireEvent.click(button("Start guided choice"));
  for (let step = 0; step < 7; step += 1) {
    const options = optionButtons();
    fireEvent.click(options[0]!);
    if (step === 6) {
      fireEvent.click(options[1]!);
    }
    fireEvent.click(button(step === 6 ? "Show directions" : "Next"));
  }
}

beforeEach(() => {
  window.localStorage.clear();
  vi.stubGlobal("matchMedia", () => ({ matches: true }));
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("creative direction workspace", () => {
  it("standalone: guided answers give a result that is reported, never saved", async () => {
    const onSave = vi.fn();
    const onBriefChange = vi.fn();
    const onRequestSaveToProject = vi.fn();
    renderInLanguage(
      <CreativeDirectionWorkspace
        projectName=""
        persistenceMode="standalone"
        onSave={onSave}
        onBriefChange={onBriefChange}
        onRequestSaveToProject={onRequestSaveToProject}
      />,
    );
    expect(screen.getByText("Choose a clear direction for a new track")).toBeTruthy();
    expect(screen.getByText("Nothing is saved until you choose a project")).toBeTruthy();
    answerEveryStep();
    // Next shows it is working at once; the ranking follows after the next paint.
    expect(button("Show directions").getAttribute("aria-busy")).toBe("true");
    expect(await screen.findByText("A clear starting direction", undefined, { timeout: 10_000 })).toBeTruthy();
    expect(screen.getByText("This result exists only in the current session")).toBeTruthy();
    const brief = onBriefChange.mock.calls.at(-1)![0] as CreativeBriefDraft;
    expect(brief.answers).toEqual({
      moods: ["uplifting"],
      energy: "low",
      grooves: ["straight"],
      density: "sparse",
      vocals: ["instrumental"],
      instruments: ["808", "synth-bass"],
      contexts: ["headphones"],
    });
    expect(brief.choices.map((choice) => choice.role)).toEqual(["foundation", "influence", "experiment"]);
    fireEvent.click(button("Save to project"));
    expect(onRequestSaveToProject).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });

  it("limits the questionnaire: one mood replaces another, a fifth instrument is refused", () => {
    renderInLanguage(<CreativeDirectionWorkspace projectName="Demo" persistenceMode="standalone" />);
    fireEvent.click(button("Start guided choice"));
    fireEvent.click(button(/^Dark/));
    fireEvent.click(button(/^Warm/));
    expect(button(/^Warm/).getAttribute("aria-pressed")).toBe("true");
    expect(button(/^Dark/).getAttribute("aria-pressed")).toBe("false");
    for (let step = 0; step < 6; step += 1) {
      if (step > 0) {
        fireEvent.click(optionButtons()[0]!);
      }
      fireEvent.click(button("Next"));
    }
    for (const name of ["808", "Synth bass", "Live bass", "Samples"]) {
      fireEvent.click(button(new RegExp(`^${name}`)));
    }
    expect((button(/^Guitars/) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(/Selected: 4 of 4/)).toBeTruthy();
  });

  it("a groove example shows it plays before the audio device opens, and says so when there is none", async () => {
    const opened = vi.fn(() => {
      throw new Error("Web Audio is unavailable.");
    });
    vi.stubGlobal("AudioContext", opened);
    renderInLanguage(<CreativeDirectionWorkspace projectName="Demo" persistenceMode="standalone" />);
    fireEvent.click(button("Start guided choice"));
    for (let step = 0; step < 2; step += 1) {
      fireEvent.click(optionButtons()[0]!);
      fireEvent.click(button("Next"));
    }
    const play = () => document.querySelector<HTMLButtonElement>(".creative-option__preview")!;
    fireEvent.click(play());
    expect(play().getAttribute("aria-pressed")).toBe("true");
    expect(opened).not.toHaveBeenCalled();
    expect(await screen.findByText("Audio preview is unavailable on this device.")).toBeTruthy();
    expect(opened).toHaveBeenCalledTimes(1);
    expect(play().getAttribute("aria-pressed")).toBe("false");

    // Stopped before the device opens: it never opens.
    fireEvent.click(play());
    fireEvent.click(play());
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(opened).toHaveBeenCalledTimes(1);
  });

  it("project: reopens a stored brief, clears it on start again and offers a retry after a failed save", async () => {
    const onSave = vi.fn().mockResolvedValueOnce([]).mockRejectedValueOnce(new Error("disk full"));
    const brief = briefFor("lofi-chill");
    renderInLanguage(<CreativeDirectionWorkspace projectName="Night Demo" initialBrief={brief} onSave={onSave} />, "ru");
    expect(screen.getByText("Сохранено в этом проекте")).toBeTruthy();
    expect(() => button("Сохранить в проект")).toThrow("0 buttons");
    expect(screen.getAllByText("Лоу-фай, чиллхоп и даунтемпо").length).toBeGreaterThan(0);

    fireEvent.click(button("Начать заново"));
    await waitFor(() => expect(screen.getByText("Результат сохранится в этом проекте")).toBeTruthy());
    expect(onSave).toHaveBeenLastCalledWith(null);
    expect(screen.getByText("Выберите ясное направление для «Night Demo»")).toBeTruthy();

    fireEvent.click(button("Начать подбор"));
    answerEveryStepRu();
    // The ranking runs after a paint; on a busy machine it may take a while.
    await screen.findByText("Не удалось сохранить творческий бриф", undefined, { timeout: 10_000 });
    onSave.mockResolvedValueOnce([]);
    fireEvent.click(button("Повторить"));
    await waitFor(() => expect(screen.getByText("Сохранено в этом проекте")).toBeTruthy());
    expect(onSave.mock.calls[2]![0]).toEqual(onSave.mock.calls[1]![0]);
  });

  it("a brief that no longer restores opens at the introduction", () => {
    const brief = { ...briefFor("techno"), catalogVersion: 2 };
    renderInLanguage(<CreativeDirectionWorkspace projectName="Demo" initialBrief={brief} onSave={vi.fn()} />);
    expect(screen.getByText("Choose a clear direction for Demo")).toBeTruthy();
    expect(screen.getByText("The result will be saved in this project")).toBeTruthy();
  });

  it("surprise me asks for a taste first, keeps it, and another idea never repeats the foundation", async () => {
    vi.useFakeTimers();
    const onSave = vi.fn().mockResolvedValue([]);
    renderInLanguage(<CreativeDirectionWorkspace projectName="Demo" onSave={onSave} />);
    fireEvent.click(button("Generate idea"));
    expect(screen.getByText("What already feels close to you?")).toBeTruthy();
    fireEvent.click(button("Techno"));
    fireEvent.click(button("Bolder"));
    fireEvent.click(button("Save and generate"));
    await act(async () => {
      await vi.runAllTimersAsync();
    });
    expect(JSON.parse(window.localStorage.getItem(TASTE_PROFILE_KEY)!)).toEqual({
      version: 1,
      favoriteDirectionIds: ["techno"],
      exploration: "surprising",
    });
    expect(screen.getByText("Your personal idea is ready")).toBeTruthy();

    for (const random of [0, 0.3, 0.6, 0.999]) {
      vi.spyOn(Math, "random").mockReturnValue(random);
      const before = onSave.mock.calls.at(-1)![0] as CreativeBriefDraft;
      fireEvent.click(button("Another idea"));
      await act(async () => {
        await vi.runAllTimersAsync();
      });
      const after = onSave.mock.calls.at(-1)![0] as CreativeBriefDraft;
      expect(after.choices[0]!.directionId).not.toBe(before.choices[0]!.directionId);
    }
  });

  it("searches a reference in the picked service and says so when it cannot", async () => {
    const shell = installFakeShell();
    shell.answer("open_creative_reference_search", null);
    renderInLanguage(
      <CreativeDirectionWorkspace projectName="Demo" initialBrief={briefFor("house")} onSave={vi.fn()} />,
    );
    const guide = document.querySelector<HTMLElement>(".creative-references")!;
    expect(within(guide).getByText("Reference tracks for House")).toBeTruthy();
    const house = CreativeDirectionCatalog.directions.find((direction) => direction.id === "house")!;
    fireEvent.click(findButtons(guide)[0]!);
    await waitFor(() =>
      expect(shell.callsOf("open_creative_reference_search")).toEqual([
        { platform: "spotify", searchQuery: house.referenceCuration.tracks[0]!.searchQuery },
      ]),
    );
    shell.fail("open_creative_reference_search", "browser could not open the requested page.");
    fireEvent.change(guide.querySelector("select")!, { target: { value: "yandex-music" } });
    await waitFor(() => expect((findButtons(guide)[1] as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(findButtons(guide)[1]!);
    expect(
      await within(guide).findByText("Could not open the search. Check that a default browser is available."),
    ).toBeTruthy();
    expect(shell.callsOf("open_creative_reference_search")[1]).toMatchObject({ platform: "yandex-music" });
  });
});

function findButtons(guide: HTMLElement): HTMLButtonElement[] {
  return [...guide.querySelectorAll<HTMLButtonElement>(".creative-reference__find")];
}

function answerEveryStepRu() {
  for (let step = 0; step < 7; step += 1) {
    const options = optionButtons();
    fireEvent.click(options[0]!);
    fireEvent.click(button(step === 6 ? "Показать направления" : "Далее"));
  }
}
