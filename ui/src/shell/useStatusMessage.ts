import { useCallback, useEffect, useRef, useState } from "react";
import type { StatusTone } from "../components/UiKit";

export interface StatusMessage {
  id: number;
  message: string;
  tone: StatusTone;
}

/** Status messages clear themselves; a danger message stays longer. */
export function statusLifetimeMs(tone: StatusTone): number {
  return tone === "danger" ? 6000 : 4200;
}

export function useStatusMessage() {
  const [status, setStatus] = useState<StatusMessage | null>(null);
  const counter = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  const showStatus = useCallback((message: string, tone: StatusTone = "info") => {
    const id = ++counter.current;
    setStatus({ id, message, tone });
    // Each message has its own timer, which clears only the message it was started for.
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setStatus((current) => (current?.id === id ? null : current));
    }, statusLifetimeMs(tone));
    timers.current.add(timer);
  }, []);

  const clearStatus = useCallback(() => setStatus(null), []);

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach((timer) => clearTimeout(timer));
      pending.clear();
    };
  }, []);

  return { status, showStatus, clearStatus };
}
