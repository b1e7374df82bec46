import { createXorshift, normalizeSeed } from "./xorshift";

export const EXERCISE_SAMPLE_RATE = 48000;
export const CLIP_SECONDS = 1.2;
export const CLIP_LENGTH = Math.round(EXERCISE_SAMPLE_RATE * CLIP_SECONDS);

const PEAK = 0.42;
const TWO_PI = 2 * Math.PI;

/**
 * The test sound every round starts from: a 110 Hz harmonic tone with a noise bed and a high tick,
 * pulsing every 300 ms, faded in and out, peak-normalised. Computed in double precision.
 */
export function createSourceSound(seed: number): Float32Array {
  const random = createXorshift(normalizeSeed(seed));
  const phase1 = random() * TWO_PI;
  const phase2 = random() * TWO_PI;
  const phase3 = random() * TWO_PI;
  const phase4 = random() * TWO_PI;
  const clip = new Float64Array(CLIP_LENGTH);
  let peak = 0;
  for (let i = 0; i < CLIP_LENGTH; i += 1) {
    const t = i / EXERCISE_SAMPLE_RATE;
    const envelope = Math.max(0, Math.min(1, t / 0.025) * Math.min(1, (CLIP_SECONDS - t) / 0.06));
    const pulse = Math.exp(-10 * ((t % 0.3) / 0.3));
    const tone =
      0.26 * Math.sin(TWO_PI * 110 * t + phase1) +
      0.17 * Math.sin(TWO_PI * 220 * t + phase2) +
      0.11 * Math.sin(TWO_PI * 330 * t + phase3) +
      0.07 * Math.sin(TWO_PI * 660 * t + phase4);
    const noise = (2 * random() - 1) * (0.035 + 0.08 * pulse);
    const tick = 0.035 * pulse * Math.sin(TWO_PI * 6000 * t + phase4);
    const sample = (tone + noise + tick) * envelope;
    clip[i] = sample;
    peak = Math.max(peak, Math.abs(sample));
  }
  const scale = peak === 0 ? 1 : PEAK / peak;
  return Float32Array.from(clip, (sample) => sample * scale);
}
