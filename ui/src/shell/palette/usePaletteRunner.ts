import { useCallback, useEffect, useMemo, useRef } from "react";
import type { Language } from "../../i18n/translate";
import { paletteCommands, type PaletteCommand } from "./paletteCommands";
import { runPaletteCommand, type PaletteShellActions } from "./runPaletteCommand";

/** The palette's commands in `language`, and a stable runner that uses the newest `actions`. */
export function usePaletteRunner(language: Language, actions: PaletteShellActions) {
  const commands = useMemo(() => paletteCommands(language), [language]);
  const latest = useRef(actions);
  useEffect(() => {
    latest.current = actions;
  });
  const run = useCallback((command: PaletteCommand) => runPaletteCommand(command, latest.current), []);
  return { commands, run };
}
