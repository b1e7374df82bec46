// The shell acts on what the sections ask of it: one subscription per kind for the shell's life,
// each calling the newest handler, so the handlers may close over the current render.
import { useEffect, useRef } from "react";
import type { Intent, IntentOf, IntentStore, ShellRequest } from "../sections/intents";

export type ShellRequestHandlers = { [K in ShellRequest["kind"]]: (request: IntentOf<K>) => void };

export function useShellRequests(intents: IntentStore, handlers: ShellRequestHandlers): void {
  const latest = useRef(handlers);
  useEffect(() => {
    latest.current = handlers;
  });
  useEffect(() => {
    const kinds = Object.keys(latest.current) as ShellRequest["kind"][];
    const stops = kinds.map((kind) =>
      intents.subscribe(kind, (request) => (latest.current[kind] as (request: Intent) => void)(request)),
    );
    return () => stops.forEach((stop) => stop());
  }, [intents]);
}
