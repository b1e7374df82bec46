// Which glyph sequences the font's own glyph substitutions can act on. Shaping a word through
// fontkit costs far more than mapping its characters to glyphs, and in running text most words hold
// nothing any substitution starts from: for those the mapped glyphs are the shaped ones.

// fontkit's decoded tables come as arrays or as lazily decoded arrays.
type Items<T> = T[] | { toArray(): T[] };
type Coverage = { version: 1; glyphs: number[] } | { version: 2; rangeRecords: { start: number; end: number }[] };
type Subtable = {
  version?: number;
  lookupType?: number;
  extension?: Subtable;
  coverage?: Coverage;
  ligatureSets?: Items<Items<{ components: number[] }>>;
  coverages?: Items<Coverage>;
  inputCoverage?: Items<Coverage>;
  lookaheadCoverage?: Items<Coverage>;
  glyphCount?: number;
  inputGlyphCount?: number;
  lookaheadGlyphCount?: number;
};
type Lookup = {
  lookupType: number;
  flags: { markAttachmentType: number; flags: Record<string, boolean> };
  subTables: Items<Subtable>;
};
type LangSys = { reqFeatureIndex: number; featureIndexes: number[] };
type Gsub = {
  scriptList: { script: { defaultLangSys: LangSys | null; langSysRecords: { langSys: LangSys }[] } }[];
  featureList: { tag: string; feature: { lookupListIndexes: number[] } }[];
  lookupList: Items<Lookup>;
};

const items = <T>(list: Items<T>): T[] => (Array.isArray(list) ? list : list.toArray());

const covered = (coverage: Coverage): number[] =>
  coverage.version === 1
    ? coverage.glyphs
    : coverage.rangeRecords.flatMap(({ start, end }) => Array.from({ length: end - start + 1 }, (_, index) => start + index));

// The substitution features fontkit applies to scripts shaped without a script-specific shaper, in
// any language. The fraction features act only next to a fraction slash, which words are not
// checked for here: the caller shapes those.
const APPLIED = new Set(["rvrn", "ltra", "ltrm", "rtla", "rtlm", "ccmp", "locl", "rlig", "calt", "clig", "liga", "rclt"]);

const ANY = "any";

/**
 * For each glyph a substitution starts from, the glyphs that must follow it for one to apply, or
 * any glyph at all.
 */
export class SubstitutionTriggers {
  private readonly after = new Map<number, Set<number> | typeof ANY>();

  /** The triggers of a fontkit font, or null when its substitutions take forms not read here. */
  static of(font: unknown): SubstitutionTriggers | null {
    const gsub = (font as { GSUB?: Gsub }).GSUB;
    const triggers = new SubstitutionTriggers();
    if (!gsub) {
      return triggers;
    }
    const lookups = items(gsub.lookupList);
    for (const index of appliedLookups(gsub)) {
      const lookup = lookups[index];
      if (lookup === undefined || !triggers.add(lookup)) {
        return null;
      }
    }
    return triggers;
  }

  /** Whether a substitution may apply somewhere in these glyphs. */
  touches(glyphIds: readonly number[]): boolean {
    for (let index = 0; index < glyphIds.length; index += 1) {
      const next = this.after.get(glyphIds[index] as number);
      const following = glyphIds[index + 1];
      if (next === ANY || (next !== undefined && following !== undefined && next.has(following))) {
        return true;
      }
    }
    return false;
  }

  private add(lookup: Lookup): boolean {
    // A lookup that skips some glyphs may join glyphs that are not neighbours.
    const skips = lookup.flags.markAttachmentType !== 0 || Object.values(lookup.flags.flags).some(Boolean);
    for (const outer of items(lookup.subTables)) {
      const type = lookup.lookupType === 7 ? outer.lookupType : lookup.lookupType;
      const table = lookup.lookupType === 7 ? outer.extension : outer;
      if (table === undefined || !this.addSubtable(type, table, skips)) {
        return false;
      }
    }
    return true;
  }

  private addSubtable(type: number | undefined, table: Subtable, skips: boolean): boolean {
    const first = (coverage: Coverage | undefined, next: Coverage | undefined) => {
      if (coverage === undefined) {
        return false;
      }
      const following = next === undefined || skips ? ANY : new Set(covered(next));
      for (const glyph of covered(coverage)) {
        this.follow(glyph, following);
      }
      return true;
    };
    switch (type) {
      case 1:
      case 2:
      case 3:
      case 8:
        return first(table.coverage, undefined);
      case 4: {
        if (table.coverage === undefined || table.ligatureSets === undefined) {
          return false;
        }
        const sets = items(table.ligatureSets);
        covered(table.coverage).forEach((glyph, index) => {
          for (const { components } of items(sets[index] ?? [])) {
            const second = components[0];
            this.follow(glyph, second === undefined || skips ? ANY : new Set([second]));
          }
        });
        return true;
      }
      case 5:
      case 6: {
        if (table.version !== 3) {
          return first(table.coverage, undefined);
        }
        const input = items((type === 5 ? table.coverages : table.inputCoverage) ?? []);
        const lookahead = items(table.lookaheadCoverage ?? []);
        return first(input[0], input[1] ?? lookahead[0]);
      }
      default:
        return false;
    }
  }

  private follow(glyph: number, following: Set<number> | typeof ANY): void {
    const known = this.after.get(glyph);
    if (known === ANY || following === ANY) {
      this.after.set(glyph, ANY);
    } else if (known === undefined) {
      this.after.set(glyph, new Set(following));
    } else {
      following.forEach((next) => known.add(next));
    }
  }
}

function appliedLookups(gsub: Gsub): Set<number> {
  const lookups = new Set<number>();
  const addFeature = (index: number) => {
    const feature = gsub.featureList[index];
    if (feature !== undefined && APPLIED.has(feature.tag)) {
      feature.feature.lookupListIndexes.forEach((lookup) => lookups.add(lookup));
    }
  };
  for (const { script } of gsub.scriptList) {
    const systems = [script.defaultLangSys, ...script.langSysRecords.map((record) => record.langSys)];
    for (const system of systems) {
      if (system === null) {
        continue;
      }
      // A required feature applies whatever its tag.
      const required = gsub.featureList[system.reqFeatureIndex];
      required?.feature.lookupListIndexes.forEach((lookup) => lookups.add(lookup));
      system.featureIndexes.forEach(addFeature);
    }
  }
  return lookups;
}
