export const CLIPBOARD_UNAVAILABLE = "Clipboard is unavailable.";

/** Writes text to the system clipboard; the app's page is a secure context, so the async API is there. */
export async function copyTextToClipboard(text: string): Promise<void> {
  const clipboard = typeof navigator !== "undefined" ? navigator.clipboard : undefined;
  if (clipboard === undefined || typeof clipboard.writeText !== "function") {
    throw new Error(CLIPBOARD_UNAVAILABLE);
  }
  await clipboard.writeText(text);
}
