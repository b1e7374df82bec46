import { changePicture } from "./changePicture";
import type { ExerciseRound } from "./exerciseTypes";
import { trainingText, type TrainingCopyKey } from "./trainingCopy";
import { useTranslator } from "../../i18n/LanguageContext";

const WIDTH = 180;
const HEIGHT = 64;

function axisLabels(round: ExerciseRound): readonly TrainingCopyKey[] {
  switch (round.skill) {
    case "pan":
      return ["visualLeft", "visualCenter", "visualRight"];
    case "eq":
    case "filter":
      return ["visualLow", "visualHigh"];
    default:
      return ["visualBefore", "visualAfter"];
  }
}

/** A decorative sketch of the change, beside the explanation after an answer. */
export function ChangePictureView({ round }: { round: ExerciseRound }) {
  const t = useTranslator(trainingText);
  const picture = changePicture(round);
  let shapes;
  switch (picture.kind) {
    case "eq": {
      const step = WIDTH / picture.offsetsPx.length;
      shapes = picture.offsetsPx.map((offset, i) => {
        const height = HEIGHT / 2 + offset;
        return <rect key={i} x={i * step + 2} y={HEIGHT - height} width={step - 4} height={height} rx={2} />;
      });
      break;
    }
    case "gain":
      shapes = [picture.aPercent, picture.bPercent].map((percent, i) => {
        const height = (HEIGHT * percent) / 100;
        return (
          <rect
            key={i}
            className={i === 1 ? "ear-picture-accent" : undefined}
            x={WIDTH / 2 - 46 + i * 52}
            y={HEIGHT - height}
            width={40}
            height={height}
            rx={3}
          />
        );
      });
      break;
    case "pan":
      shapes = [
        <line key="axis" x1={6} x2={WIDTH - 6} y1={HEIGHT / 2} y2={HEIGHT / 2} />,
        <circle key="marker" className="ear-picture-accent" cx={6 + picture.position * (WIDTH - 12)} cy={HEIGHT / 2} r={9} />,
      ];
      break;
    case "bars": {
      const step = WIDTH / picture.heights.length;
      shapes = picture.heights.map((percent, i) => {
        const height = (HEIGHT * percent) / 100;
        return <rect key={i} x={i * step + 3} y={HEIGHT - height} width={step - 6} height={height} rx={2} />;
      });
      break;
    }
  }
  return (
    <figure className="ear-change-picture" data-picture={picture.kind} aria-hidden="true">
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} width={WIDTH} height={HEIGHT}>
        {shapes}
      </svg>
      <figcaption>
        {axisLabels(round).map((key) => (
          <span key={key}>{t(key)}</span>
        ))}
      </figcaption>
    </figure>
  );
}
