import { useEffect } from "react";
import { isPaletteShortcut } from "./paletteAvailability";

/** Command-K or Control-K opens the palette, except while `blocked` (the introduction is shown). */
export function usePaletteShortcut(blocked: boolean, open: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (isPaletteShortcut(event) && !blocked) {
        event.preventDefault();
        open();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [blocked, open]);
}
