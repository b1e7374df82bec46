import { openDialog, saveDialog } from "./bridge";
import type { DialogFilter, DialogOptions } from "./commands";

export type { DialogFilter, DialogOptions };

export const AUDIO_FILTER: DialogFilter = {
  name: "Audio",
  extensions: ["wav", "wave", "aif", "aiff", "flac", "mp3"],
};

export function openFileDialog(options: DialogOptions = {}): Promise<string | string[] | null> {
  return openDialog(options);
}

export function saveFileDialog(options: DialogOptions = {}): Promise<string | null> {
  return saveDialog(options);
}

/** One audio file; null when the user cancels. A failing dialog rejects (it is not a cancel). */
export async function openAudioFileDialog(): Promise<string | null> {
  const answer = await openFileDialog({
    multiple: false,
    directory: false,
    canCreateDirectories: false,
    fileAccessMode: "scoped",
    filters: [AUDIO_FILTER],
  });
  return typeof answer === "string" ? answer : null;
}

/** Appends the extension (".html", ".pdf", ...) unless the path already ends with it in any case. */
export function withExtension(path: string, extension: string): string {
  return path.toLowerCase().endsWith(extension.toLowerCase()) ? path : `${path}${extension}`;
}
