import {
  AudioLines,
  Ear,
  Flame,
  Funnel,
  Gauge,
  MoveHorizontal,
  Repeat,
  SlidersHorizontal,
  Timer,
  Volume2,
  Waves,
  Zap,
  type LucideIcon,
} from "lucide-react";
import type { EarTrainingCourseId, EarTrainingSkillId } from "../../records/earTraining";

export const SKILL_ICONS: Readonly<Record<EarTrainingSkillId, LucideIcon>> = {
  eq: SlidersHorizontal,
  gain: Volume2,
  pan: MoveHorizontal,
  filter: Funnel,
  "compression-ratio": Gauge,
  "compression-attack": Zap,
  "compression-release": Timer,
  distortion: Flame,
  delay: Repeat,
  reverb: Waves,
};

export const COURSE_ICONS: Readonly<Record<EarTrainingCourseId, LucideIcon>> = {
  fundamentals: Ear,
  "dynamics-effects": AudioLines,
};
