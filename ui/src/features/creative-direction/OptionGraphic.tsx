// The small picture on each questionnaire option: a drum grid for rhythms, bars for energy and
// layers for density, an icon for everything else.
import {
  Activity,
  AudioWaveform,
  Brain,
  CircleHelp,
  Cloud,
  Coffee,
  Disc3,
  Drum,
  Film,
  Flame,
  Ghost,
  Guitar,
  Headphones,
  Heart,
  Layers,
  Leaf,
  MessageSquare,
  Mic,
  Moon,
  Music,
  Piano,
  Radio,
  Scissors,
  Smile,
  Speaker,
  Sun,
  Trees,
  Users,
  Video,
  Waves,
  Wind,
  Zap,
  type LucideIcon,
} from "lucide-react";
import type { CreativeFacet } from "./catalogTypes";
import { rhythmPattern } from "./rhythmPreview";

const ICONS: Readonly<Record<string, LucideIcon>> = {
  uplifting: Sun,
  melancholic: Cloud,
  dark: Moon,
  warm: Heart,
  dreamy: Wind,
  aggressive: Flame,
  intimate: Coffee,
  playful: Smile,
  tense: Zap,
  calm: Leaf,
  instrumental: Music,
  melodic: Mic,
  rap: MessageSquare,
  spoken: Radio,
  chopped: Scissors,
  choir: Users,
  "808": Speaker,
  "synth-bass": AudioWaveform,
  "live-bass": Guitar,
  "electronic-drums": Activity,
  "acoustic-drums": Drum,
  samples: Disc3,
  synths: Waves,
  "piano-keys": Piano,
  guitars: Guitar,
  strings: Film,
  pads: Layers,
  "found-sound": Trees,
  headphones: Headphones,
  club: Speaker,
  "short-video": Video,
  live: Users,
  background: Ghost,
  "focused-listening": Brain,
};

const LEVELS: Readonly<Record<string, number>> = { low: 1, medium: 2, high: 3, sparse: 1, balanced: 2, dense: 3 };

export function OptionGraphic({ facet, optionId }: { facet: CreativeFacet; optionId: string }) {
  if (facet === "grooves") {
    const pattern = rhythmPattern(optionId);
    return (
      <span className="creative-option__grid" aria-hidden="true">
        {Array.from({ length: 16 }, (_, step) => {
          const cell = pattern.kick.includes(step) ? "kick" : pattern.snare.includes(step) ? "snare" : "empty";
          return <span key={step} data-cell={cell} />;
        })}
      </span>
    );
  }
  if (facet === "energies" || facet === "densities") {
    const active = LEVELS[optionId] ?? 0;
    return (
      <span className={facet === "energies" ? "creative-option__bars" : "creative-option__layers"} aria-hidden="true">
        {[1, 2, 3].map((level) => (
          <span key={level} data-active={level <= active} />
        ))}
      </span>
    );
  }
  const Icon = Object.hasOwn(ICONS, optionId) ? (ICONS[optionId] as LucideIcon) : CircleHelp;
  return <Icon className="creative-option__icon" aria-hidden="true" />;
}
