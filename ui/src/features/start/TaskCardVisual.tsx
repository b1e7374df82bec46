// The decorative picture at the top of each Start card; hidden from assistive technology.
import { ArrowLeftRight, Ear, ListChecks } from "lucide-react";
import { DirectionArtwork } from "../creative-direction/DirectionArtwork";
import type { StartTaskVisual } from "./startTasks";

const ARTWORK_DIRECTIONS = ["trap-drill", "pop", "lofi-chill", "ambient-cinematic"] as const;
const METER_BARS = [32, 58, 82, 44, 70, 92, 54, 76, 38, 64, 86, 46];
const METER_LABELS = ["BPM", "KEY", "LUFS", "TP"];
const EAR_BARS = [28, 54, 82, 46, 68, 92, 58, 34, 76, 50, 86, 40];
const SIDE_A_BARS = [44, 76, 58, 88, 38, 66];
const SIDE_B_BARS = [68, 38, 82, 52, 90, 62];

function Bars({ heights, className }: { heights: readonly number[]; className: string }) {
  return (
    <span className={className}>
      {heights.map((height, index) => (
        <span key={index} className="start-visual-bar" style={{ height: `${height}%` }} />
      ))}
    </span>
  );
}

export function TaskCardVisual({ visual }: { visual: StartTaskVisual }) {
  return (
    <span className={`start-card-visual start-visual-${visual}`} aria-hidden="true">
      {visual === "artwork" ? (
        <span className="start-visual-artwork-strip">
          {ARTWORK_DIRECTIONS.map((id) => (
            <DirectionArtwork key={id} directionId={id} />
          ))}
        </span>
      ) : null}
      {visual === "meter" ? (
        <>
          <Bars heights={METER_BARS} className="start-visual-bars" />
          <span className="start-visual-labels">
            {METER_LABELS.map((label) => (
              <span key={label}>{label}</span>
            ))}
          </span>
        </>
      ) : null}
      {visual === "workflow" ? (
        <span className="start-visual-steps">
          {[1, 2, 3].map((step) => (
            <span key={step} className="start-visual-step-group">
              {step > 1 ? <span className="start-visual-connector" /> : null}
              <span className="start-visual-step">{step}</span>
            </span>
          ))}
          <ListChecks size={18} />
        </span>
      ) : null}
      {visual === "ear" ? (
        <>
          <Bars heights={EAR_BARS} className="start-visual-bars" />
          <span className="start-visual-ear-pair">
            <span>A</span>
            <Ear size={18} />
            <span>B</span>
          </span>
        </>
      ) : null}
      {visual === "ab" ? (
        <span className="start-visual-ab-pair">
          <Bars heights={SIDE_A_BARS} className="start-visual-bars start-visual-side-a" />
          <ArrowLeftRight size={18} />
          <Bars heights={SIDE_B_BARS} className="start-visual-bars start-visual-side-b" />
        </span>
      ) : null}
    </span>
  );
}
