import { useRef, useState } from "react";
import { copyTextToClipboard } from "../platform/clipboard";

/** A tool's own status line; every message also goes to the shell. */
export function useToolStatus(initial: string, onStatusChange: (message: string) => void) {
  const [message, setMessage] = useState(initial);
  const sink = useRef(onStatusChange);
  sink.current = onStatusChange;
  const report = (line: string) => {
    setMessage(line);
    sink.current(line);
  };
  /** Copies a value for the user and reports whether the clipboard took it. */
  const copy = async (text: string, lines: { copied: string; failed: string }) => {
    try {
      await copyTextToClipboard(text);
      report(lines.copied);
    } catch {
      report(lines.failed);
    }
  };
  return { message, report, setMessage, copy };
}
