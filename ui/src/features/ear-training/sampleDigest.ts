/**
 * FNV-1a (32-bit) over the bytes of rendered clips: a short fingerprint that shows two renderings
 * of the same round are bit for bit the same.
 */
export function sampleDigest(clips: readonly Float32Array[]): string {
  let hash = 0x811c9dc5;
  for (const clip of clips) {
    const bytes = new Uint8Array(clip.buffer, clip.byteOffset, clip.byteLength);
    for (const byte of bytes) {
      hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    }
  }
  return hash.toString(16).padStart(8, "0");
}
