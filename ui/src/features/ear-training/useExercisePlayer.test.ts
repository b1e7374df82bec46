// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createOnboardingRound } from "./sessionGenerator";
import { useExercisePlayer } from "./useExercisePlayer";
import { languageWrapper } from "../../testing/renderInLanguage";

const playExercise = vi.hoisted(() => vi.fn());
vi.mock("./playExercise", async (original) => ({ ...(await original<object>()), playExercise }));

describe("useExercisePlayer", () => {
  const round = createOnboardingRound();
  let stops: ReturnType<typeof vi.fn>[];

  beforeEach(() => {
    vi.useFakeTimers();
    stops = [];
    playExercise.mockImplementation((_round, target: string) => {
      const stop = vi.fn();
      stops.push(stop);
      return { durationMs: target === "pair" ? 2700 : 1320, stop };
    });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("plays one target at a time, toggles the playing one off and clears itself when done", () => {
    const { result, unmount } = renderHook(() => useExercisePlayer(vi.fn()), { wrapper: languageWrapper("en") });
    act(() => result.current.play(round, "b", 0.14));
    expect(result.current).toMatchObject({ isPlaying: true, playingTarget: "b" });
    act(() => result.current.play(round, "b", 0.14));
    expect(result.current).toMatchObject({ isPlaying: false, playingTarget: null });
    expect(stops[0]).toHaveBeenCalledTimes(1);
    expect(playExercise).toHaveBeenCalledTimes(1);

    act(() => result.current.play(round, "a", 0.14));
    act(() => result.current.play(round, "pair", 0.14));
    expect(stops[1]).toHaveBeenCalledTimes(1);
    expect(result.current.playingTarget).toBe("pair");
    act(() => vi.advanceTimersByTime(2699));
    expect(result.current.playingTarget).toBe("pair");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.playingTarget).toBeNull();

    act(() => result.current.play(round, "a", 0.14));
    unmount();
    expect(stops[3]).toHaveBeenCalledTimes(1);
  });

  it("reports the workspace's audio text when playback cannot start", () => {
    playExercise.mockImplementation(() => {
      throw new Error("Web Audio is unavailable.");
    });
    const onStatusChange = vi.fn();
    const { result } = renderHook(() => useExercisePlayer(onStatusChange), { wrapper: languageWrapper("ru") });
    act(() => result.current.play(round, "pair", 0.14));
    expect(result.current.playingTarget).toBeNull();
    expect(onStatusChange).toHaveBeenCalledWith(
      "Не удалось запустить звук. Проверьте устройство вывода и повторите воспроизведение.",
      "danger",
    );
  });
});
