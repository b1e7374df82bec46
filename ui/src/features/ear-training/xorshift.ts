/** A draw in [0, 1). */
export type RandomSource = () => number;

const SEED_MODULUS = 2147483647;

/** Seeds are whole, positive and below 2^31 − 1; anything unusable becomes 1. */
export function normalizeSeed(seed: number): number {
  if (!Number.isFinite(seed)) {
    return 1;
  }
  const value = Math.abs(Math.trunc(seed)) % SEED_MODULUS;
  return value === 0 ? 1 : value;
}

/** The 32-bit xorshift generator (13, 17, 5). State 0 would stay 0 for ever, so it starts from 1. */
export function createXorshift(seed: number): RandomSource {
  let state = seed >>> 0 || 1;
  return () => {
    state = (state ^ (state << 13)) >>> 0;
    state = (state ^ (state >>> 17)) >>> 0;
    state = (state ^ (state << 5)) >>> 0;
    return state / 4294967296;
  };
}

/** Fisher-Yates in place, from the last position down to position 1. */
export function shuffleInPlace<T>(items: T[], random: RandomSource): T[] {
  for (let i = items.length - 1; i >= 1; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    const held = items[i] as T;
    items[i] = items[j] as T;
    items[j] = held;
  }
  return items;
}
