// Texts of file properties as the export findings store them: language-independent, because the
// replacements travel with the stored check.

/** 48 kHz, 192 kHz; other rates with one decimal, halves away from zero (22050 Hz is 22.1 kHz). */
export function formatSampleRateKhz(hertz: number): string {
  if (Number.isInteger(hertz)) {
    if (hertz % 1000 === 0) {
      return `${hertz / 1000} kHz`;
    }
    // Exact decimal rounding on whole hertz: the nearest tenth of a kHz is a whole 100 Hz.
    const tenths = Math.sign(hertz) * Math.floor((Math.abs(hertz) + 50) / 100);
    return `${(tenths / 10).toFixed(1)} kHz`;
  }
  return `${(hertz / 1000).toFixed(1)} kHz`;
}

export function formatBitDepthText(bits: number): string {
  return `${bits}-bit`;
}

/** Whole minutes (not capped at 59), then whole seconds as two digits: 185.7 s is 3:05. */
export function formatDurationMinutes(seconds: number): string {
  const minutes = Math.floor(seconds / 60);
  const rest = Math.floor(seconds - minutes * 60);
  return `${minutes}:${String(rest).padStart(2, "0")}`;
}

const MEBIBYTE = 1024 * 1024;

/** Below 1 MiB whole KB (at least 1, halves up), from 1 MiB on MB with one decimal. */
export function formatFileSizeShort(bytes: number): string {
  if (bytes < MEBIBYTE) {
    return `${Math.max(1, Math.round(bytes / 1024))} KB`;
  }
  return `${(bytes / MEBIBYTE).toFixed(1)} MB`;
}
