import { useRef, useState } from "react";

/** A tool's own status line; every message also goes to the shell. */
export function useToolStatus(initial: string, onStatusChange: (message: string) => void) {
  const [message, setMessage] = useState(initial);
  const sink = useRef(onStatusChange);
  sink.current = onStatusChange;
  const report = (line: string) => {
    setMessage(line);
    sink.current(line);
  };
  return { message, report, setMessage };
}
