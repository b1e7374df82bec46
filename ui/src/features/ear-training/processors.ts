// The effects that turn A into B. Each takes and returns samples in double precision;
// filters start from silence and run in direct form I.

export interface BiquadCoefficients {
  b0: number;
  b1: number;
  b2: number;
  a1: number;
  a2: number;
}

function normalized(b0: number, b1: number, b2: number, a0: number, a1: number, a2: number): BiquadCoefficients {
  return { b0: b0 / a0, b1: b1 / a0, b2: b2 / a0, a1: a1 / a0, a2: a2 / a0 };
}

/** The cookbook peaking filter. */
export function peakingCoefficients(frequencyHz: number, gainDb: number, q: number, sampleRate: number) {
  const amplitude = 10 ** (gainDb / 40);
  const w = (2 * Math.PI * frequencyHz) / sampleRate;
  const alpha = Math.sin(w) / (2 * q);
  const cosW = Math.cos(w);
  return normalized(
    1 + alpha * amplitude,
    -2 * cosW,
    1 - alpha * amplitude,
    1 + alpha / amplitude,
    -2 * cosW,
    1 - alpha / amplitude,
  );
}

/** The cookbook second-order low-pass or high-pass, Q = 1/√2 (Butterworth). */
export function passCoefficients(type: "low-pass" | "high-pass", cutoffHz: number, sampleRate: number) {
  const w = (2 * Math.PI * cutoffHz) / sampleRate;
  const alpha = Math.sin(w) / Math.SQRT2;
  const cosW = Math.cos(w);
  const a0 = 1 + alpha;
  const a1 = -2 * cosW;
  const a2 = 1 - alpha;
  return type === "low-pass"
    ? normalized((1 - cosW) / 2, 1 - cosW, (1 - cosW) / 2, a0, a1, a2)
    : normalized((1 + cosW) / 2, -(1 + cosW), (1 + cosW) / 2, a0, a1, a2);
}

export function applyBiquad(input: ArrayLike<number>, c: BiquadCoefficients): Float64Array {
  const output = new Float64Array(input.length);
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  for (let n = 0; n < input.length; n += 1) {
    const x = input[n] as number;
    const y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    output[n] = y;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
  }
  return output;
}

export interface CompressorSettings {
  thresholdDb: number;
  ratio: number;
  attackSeconds: number;
  releaseSeconds: number;
}

/** A peak-following hard-knee compressor without make-up gain. */
export function compress(input: ArrayLike<number>, settings: CompressorSettings, sampleRate: number): Float64Array {
  const attack = Math.exp(-1 / Math.max(1, settings.attackSeconds * sampleRate));
  const release = Math.exp(-1 / Math.max(1, settings.releaseSeconds * sampleRate));
  const slope = 1 - 1 / Math.max(1, settings.ratio);
  const output = new Float64Array(input.length);
  let envelope = 0;
  for (let n = 0; n < input.length; n += 1) {
    const x = input[n] as number;
    const level = Math.abs(x);
    const coefficient = level > envelope ? attack : release;
    envelope = coefficient * envelope + (1 - coefficient) * level;
    const levelDb = 20 * Math.log10(Math.max(envelope, 1e-6));
    const reductionDb = Math.max(0, levelDb - settings.thresholdDb) * slope;
    output[n] = x * 10 ** (-reductionDb / 20);
  }
  return output;
}

/** Soft clipping; a drive up to 1 keeps full scale at full scale. */
export function distort(input: ArrayLike<number>, drive: number): Float64Array {
  const norm = Math.tanh(Math.max(1, drive));
  return Float64Array.from(input, (x) => Math.tanh(x * drive) / norm);
}

/** Two echoes at one and two delay times, no feedback. */
export function twoTapEcho(input: ArrayLike<number>, delaySeconds: number, sampleRate: number): Float64Array {
  const delay = Math.max(1, Math.round(delaySeconds * sampleRate));
  const output = new Float64Array(input.length);
  for (let n = 0; n < input.length; n += 1) {
    let y = 0.74 * (input[n] as number);
    if (n - delay >= 0) {
      y += 0.5 * (input[n - delay] as number);
    }
    if (n - 2 * delay >= 0) {
      y += 0.24 * (input[n - 2 * delay] as number);
    }
    output[n] = y;
  }
  return output;
}

const COMB_DELAYS_SECONDS = [0.0297, 0.0371, 0.0411, 0.0531] as const;

/** Four parallel feedback combs tuned to fall 60 dB in `decaySeconds`, mixed under the dry sound. */
export function fourCombReverb(input: ArrayLike<number>, decaySeconds: number, sampleRate: number): Float64Array {
  const wet = new Float64Array(input.length);
  for (const delaySeconds of COMB_DELAYS_SECONDS) {
    const delay = Math.max(1, Math.round(delaySeconds * sampleRate));
    const feedback = 10 ** ((-3 * delaySeconds) / decaySeconds);
    const comb = new Float64Array(input.length);
    for (let n = 0; n < input.length; n += 1) {
      comb[n] = (input[n] as number) + (n >= delay ? feedback * (comb[n - delay] as number) : 0);
      wet[n] = (wet[n] as number) + (comb[n] as number);
    }
  }
  const combs = COMB_DELAYS_SECONDS.length;
  return Float64Array.from(input, (x, n) => 0.68 * x + 0.32 * ((wet[n] as number) / combs));
}

export function rms(samples: ArrayLike<number>): number {
  if (samples.length === 0) {
    return 0;
  }
  let sum = 0;
  for (let n = 0; n < samples.length; n += 1) {
    const x = samples[n] as number;
    sum += x * x;
  }
  return Math.sqrt(sum / samples.length);
}

/** Scales `samples` to the RMS of `reference`, so loudness is not the clue; silence stays as it is. */
export function matchRms(samples: Float64Array, reference: ArrayLike<number>): Float64Array {
  const own = rms(samples);
  const target = rms(reference);
  if (own === 0 || target === 0) {
    return samples;
  }
  const scale = target / own;
  return samples.map((x) => x * scale);
}
