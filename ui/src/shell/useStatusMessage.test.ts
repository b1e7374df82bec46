// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useStatusMessage } from "./useStatusMessage";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("useStatusMessage", () => {
  it("numbers messages and clears each after its own time", () => {
    const { result } = renderHook(() => useStatusMessage());
    act(() => result.current.showStatus("Saved"));
    expect(result.current.status).toEqual({ id: 1, message: "Saved", tone: "info" });
    act(() => vi.advanceTimersByTime(4199));
    expect(result.current.status?.message).toBe("Saved");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.status).toBeNull();
  });

  it("gives a replacing message its full time, also when the text repeats", () => {
    const { result } = renderHook(() => useStatusMessage());
    act(() => result.current.showStatus("Same", "success"));
    act(() => vi.advanceTimersByTime(3000));
    act(() => result.current.showStatus("Same", "success"));
    act(() => vi.advanceTimersByTime(1200));
    // The first timer ran out but the message shown is the second one.
    expect(result.current.status).toEqual({ id: 2, message: "Same", tone: "success" });
    act(() => vi.advanceTimersByTime(3000));
    expect(result.current.status).toBeNull();
  });

  it("keeps a danger message for 6000 ms", () => {
    const { result } = renderHook(() => useStatusMessage());
    act(() => result.current.showStatus("Broken", "danger"));
    act(() => vi.advanceTimersByTime(5999));
    expect(result.current.status?.tone).toBe("danger");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.status).toBeNull();
  });
});
