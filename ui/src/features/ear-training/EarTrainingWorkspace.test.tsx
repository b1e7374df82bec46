import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../testing/fakeShell";
import type { EarTrainingProgress, EarTrainingSessionRecord } from "../../records/earTraining";
import { fundamentals, progress } from "./earTrainingFixtures";
import { EarTrainingWorkspace } from "./EarTrainingWorkspace";
import { createTrainingSession } from "./sessionGenerator";
import { renderInLanguage } from "../../testing/renderInLanguage";

const settle = () => act(async () => undefined);

function renderWorkspace(options: { onboardingDemo?: boolean; language?: "en" | "ru" } = {}) {
  const onRoundComplete = vi.fn();
  const onStatusChange = vi.fn();
  const view = renderInLanguage(
    <EarTrainingWorkspace
      isKeyboardEnabled
      onboardingDemo={options.onboardingDemo ?? false}
      onRoundComplete={onRoundComplete}
      onStatusChange={onStatusChange}
    />,
    options.language ?? "en",
  );
  return { onRoundComplete, onStatusChange, view };
}

function shellWithProgress(initial: EarTrainingProgress): FakeShell {
  const shell = installFakeShell();
  let stored = initial;
  shell.answer("load_ear_training_progress", () => stored);
  shell.answer("record_ear_training_session", (args: Record<string, unknown>) => {
    stored = { progressVersion: 1, sessions: [...stored.sessions, args.session as EarTrainingSessionRecord] };
    return stored;
  });
  shell.answer("reset_ear_training_progress", () => {
    stored = { progressVersion: 1, sessions: [] };
    return stored;
  });
  return shell;
}

const key = (name: string) => fireEvent.keyDown(window, { key: name });

function shownRoundId(): string {
  return document.querySelector(".ear-round")?.getAttribute("data-round") ?? "";
}

// Whole sessions rendered round by round: slow on a busy machine, so more than the default 5 s.
describe("EarTrainingWorkspace", { timeout: 30_000 }, () => {
  it("runs a whole session by keyboard after the safety check and keeps its result", async () => {
    const shell = shellWithProgress({ progressVersion: 1, sessions: [] });
    const { onRoundComplete } = renderWorkspace();
    await settle();
    expect(screen.getByText("No sessions in this course yet. Your first result will appear here.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Clear history" })).toBeNull();
    expect(within(screen.getByRole("radio", { name: /Fundamentals/ })).getByText("Recommended")).toBeTruthy();
    expect(screen.getByText("6 rounds")).toBeTruthy();
    expect(screen.getByText("about 4 min")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Start session" }));
    const next = screen.getByRole("button", { name: "Continue" }) as HTMLButtonElement;
    expect(next.disabled).toBe(true);
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(next);

    // The default seed's session: eq, eq, pan, gain, gain, pan; answer the first wrong, the rest right.
    const plan = createTrainingSession("starter", 27072026);
    for (const [index, round] of plan.rounds.entries()) {
      expect(screen.getByText(`Round ${index + 1} of 6`)).toBeTruthy();
      const wanted = index === 0 ? round.answerOptions.find((id) => id !== round.correctAnswerId) : round.correctAnswerId;
      key(String(round.answerOptions.indexOf(wanted!) + 1));
      key("9"); // beyond the options: nothing
      key("Enter");
      expect(screen.getByText(index === 0 ? "Not this time" : "Correct")).toBeTruthy();
      key("1"); // locked after checking
      expect(screen.getByRole("radio", { checked: true }).getAttribute("data-answer")).toBe(wanted);
      key("Enter");
    }
    await settle();
    expect(onRoundComplete).toHaveBeenCalledTimes(6);
    const [recorded] = shell.callsOf("record_ear_training_session");
    expect(recorded?.session).toMatchObject({
      course: "fundamentals",
      difficulty: "starter",
      correct: 5,
      total: 6,
      bySkill: [
        { skill: "eq", correct: 1, total: 2 },
        { skill: "gain", correct: 2, total: 2 },
        { skill: "pan", correct: 2, total: 2 },
      ],
    });
    expect(screen.getByText("5 of 6 correct")).toBeTruthy();
    expect(screen.getByText("83%")).toBeTruthy();
    expect(screen.getByText("Latest result saved")).toBeTruthy();

    // Repeat: a new seed, straight into the round, no safety check.
    fireEvent.click(screen.getByRole("button", { name: "Repeat session" }));
    expect(screen.getByText("Round 1 of 6")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(screen.getByText("Next focus: EQ")).toBeTruthy();
    expect(screen.getByText("Accuracy: 83%")).toBeTruthy();
    expect(screen.getByText("Sessions: 1")).toBeTruthy();
  });

  it("gives the same rounds on a second start and new ones after another choice", async () => {
    shellWithProgress({ progressVersion: 1, sessions: [] });
    renderWorkspace();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Start session" }));
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(shownRoundId()).toBe("27072026-starter-1-eq");
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    fireEvent.click(screen.getByRole("button", { name: "Start session" }));
    expect(shownRoundId()).toBe("27072026-starter-1-eq");
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    fireEvent.click(screen.getByRole("radio", { name: /Precise/ }));
    expect(screen.getByText("10 rounds")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Start session" }));
    expect(screen.getByText("Round 1 of 10")).toBeTruthy();
    expect(shownRoundId()).toMatch(/^27072027-precise-1-/);
  });

  it("clears the history only after its own confirmation", async () => {
    const shell = shellWithProgress(progress({ ...fundamentals([0, 2], [1, 2], [2, 2]), completedAtMs: 5 }));
    const { onStatusChange } = renderWorkspace();
    await settle();
    // Only fundamentals trained: the other course is recommended and chosen.
    expect(screen.getByRole("radio", { name: /Dynamics and effects/ }).getAttribute("aria-checked")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "Clear history" }));
    expect(screen.getByText("Clear the last 24 Zoz Ude sessions?")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(shell.callsOf("reset_ear_training_progress")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Clear history" }));
    fireEvent.click(screen.getByRole("button", { name: "Clear history" }));
    await settle();
    expect(shell.callsOf("reset_ear_training_progress")).toHaveLength(1);
    expect(onStatusChange).toHaveBeenCalledWith("Zoz Ude history cleared.", "success");
    expect(screen.queryByRole("button", { name: "Clear history" })).toBeNull();
  });

  it("reports a progress that cannot be loaded or saved, and sound that cannot start", async () => {
    const shell = installFakeShell();
    shell.fail("load_ear_training_progress", "Storage I/O error: disk");
    shell.fail("record_ear_training_session", "Storage I/O error: disk");
    const { onStatusChange } = renderWorkspace({ language: "ru" });
    await settle();
    expect(onStatusChange).toHaveBeenCalledWith("Не удалось загрузить сохранённый прогресс Zoz Ude.", "danger");
    fireEvent.click(screen.getByRole("button", { name: "Начать сессию" }));
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "Продолжить" }));
    key(" "); // no audio interface in this test environment
    expect(onStatusChange).toHaveBeenCalledWith(
      "Не удалось запустить звук. Проверьте устройство вывода и повторите воспроизведение.",
      "danger",
    );
    for (let round = 0; round < 6; round += 1) {
      key("1");
      key("Enter");
      key("Enter");
    }
    await settle();
    expect(screen.getAllByText("Сессия завершена, но прогресс не удалось сохранить.").length).toBeGreaterThan(0);
    expect(onStatusChange).toHaveBeenLastCalledWith("Сессия завершена, но прогресс не удалось сохранить.", "danger");
  });

  it("keeps progress in memory outside the desktop shell", async () => {
    renderWorkspace();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Start session" }));
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    for (let round = 0; round < 6; round += 1) {
      key("2");
      key("Enter");
      key("Enter");
    }
    expect(screen.getByText(/of 6 correct/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Choose another level" }));
    expect(screen.getByText("Sessions: 1")).toBeTruthy();
  });

  it("shows one demonstration round that reports completion only when the user moves on", async () => {
    const shell = installFakeShell();
    const { onRoundComplete } = renderWorkspace({ onboardingDemo: true });
    await settle();
    expect(shell.callsOf("load_ear_training_progress")).toHaveLength(0);
    expect(document.querySelector(".ear-onboarding-demo [data-tour='training-demo']")).toBeTruthy();
    expect(screen.getByText("Round 1 of 1")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();
    fireEvent.click(screen.getByRole("radio", { name: /Far right/ }));
    fireEvent.click(screen.getByRole("button", { name: "Check answer" }));
    expect(screen.getByText("Correct")).toBeTruthy();
    expect(onRoundComplete).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Finish session" }));
    expect(onRoundComplete).toHaveBeenCalledTimes(1);
  });
});
