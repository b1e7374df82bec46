import { useEffect, useRef, useState } from "react";
import { useT } from "../../i18n/LanguageContext";
import { useIntent, type IntentOf } from "../../sections/intents";
import { PlaybackClient } from "../playback/playbackClient";
import { fileNameOfPath } from "../recent/recentFilesClient";
import type { CompareMode } from "./compareSlots";
import type { ComparePlayer } from "./useComparePlayer";

/**
 * What Compare is asked to load from outside: a pair of files another section names (before the
 * selected file, which it may name too), and the file selected anywhere in the application,
 * which goes into A. Both wait until the engine's state has arrived, and only the desktop shell
 * has files to load.
 */
export function useCompareLoadRequests(
  session: ComparePlayer,
  inShell: boolean,
  selectedPath: string | null,
  setMode: (mode: CompareMode) => void,
): void {
  const t = useT();
  const { loaded, lastAutoLoadedPath, latest, storeState, report, isAlive, setFileInfo, fail } = session;
  // A section's request waits here until the engine's state has arrived.
  const [request, setRequest] = useState<IntentOf<"open-in-compare"> | null>(null);
  useIntent("open-in-compare", setRequest);
  const handledRequest = useRef<IntentOf<"open-in-compare"> | null>(null);
  const selectedPathRef = useRef(selectedPath);
  selectedPathRef.current = selectedPath;
  const failRef = useRef(fail);
  failRef.current = fail;

  useEffect(() => {
    if (!inShell || !loaded || !request || request === handledRequest.current) {
      return;
    }
    handledRequest.current = request;
    // The request is newer than whatever file was selected before it: that one is not loaded now.
    lastAutoLoadedPath.current = selectedPathRef.current ?? request.trackPath;
    setMode(request.mode);
    const failRequest = (error: unknown) => failRef.current(error, t("reference.projectVersionFailed"));
    void (async () => {
      const { loadIntoSlot: load } = latest.current;
      const hasReference = request.referencePath !== null && request.referencePath !== request.trackPath;
      try {
        if (!hasReference) {
          storeState(await PlaybackClient.clearSlot("b"));
          if (isAlive()) {
            setFileInfo((previous) => ({ ...previous, b: null }));
          }
        }
      } catch (error) {
        failRequest(error);
        return;
      }
      if (!(await load("a", request.trackPath, true))) {
        return;
      }
      if (hasReference && !(await load("b", request.referencePath as string, false))) {
        return;
      }
      try {
        storeState(await PlaybackClient.selectSlot("a"));
        report(t("reference.projectVersionReady", { fileName: fileNameOfPath(request.trackPath) }));
      } catch (error) {
        failRequest(error);
      }
    })();
  }, [inShell, loaded, request, lastAutoLoadedPath, latest, isAlive, setFileInfo, setMode, report, storeState, t]);

  const loadedPathA = session.player.slots.a.loadedPath;
  useEffect(() => {
    if (!inShell || !loaded || selectedPath === null) {
      return;
    }
    if (selectedPath === loadedPathA || selectedPath === lastAutoLoadedPath.current) {
      return;
    }
    lastAutoLoadedPath.current = selectedPath;
    void latest.current.loadIntoSlot("a", selectedPath, true);
  }, [inShell, loaded, selectedPath, loadedPathA, lastAutoLoadedPath, latest]);
}
