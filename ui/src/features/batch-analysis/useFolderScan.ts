// Choosing and reading the folder a folder run works on: the dialog, the reading flag and the
// lines around them. What the folder's files become is the caller's.
import { useRef, useState } from "react";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useLatestT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { AudioFolderScan } from "../audio/audioClient";
import type { BatchFolderScan } from "../../records/audio";

export interface FolderScanLines {
  cancelled: CatalogKey;
  reading: CatalogKey;
  /** The shell's status line when the folder could not be read; the panel shows the reason. */
  failed: CatalogKey;
  /** The panel's own message line. */
  show: (line: string) => void;
  /** The shell's status line. */
  report: (line: string) => void;
}

export function useFolderScan(lines: FolderScanLines) {
  const language = useLanguage();
  const text = useLatestT();
  const [reading, setReading] = useState(false);
  const latest = useRef({ language, lines });
  latest.current = { language, lines };

  /** `onChosen` runs once a folder is picked, before it is read; `onScanned` takes what was found. */
  const chooseFolder = async (onChosen: () => void, onScanned: (scan: BatchFolderScan) => void) => {
    const { show, report } = latest.current.lines;
    try {
      const path = await AudioFolderScan.choose();
      if (path === null) {
        show(text(latest.current.lines.cancelled));
        return;
      }
      setReading(true);
      onChosen();
      show(text(latest.current.lines.reading));
      onScanned(await AudioFolderScan.scan(path));
    } catch (error) {
      show(describeCommandError(latest.current.language, error));
      report(text(latest.current.lines.failed));
    } finally {
      setReading(false);
    }
  };

  return { reading, chooseFolder };
}
