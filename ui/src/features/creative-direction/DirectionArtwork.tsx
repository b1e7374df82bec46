// One picture per direction, drawn by scripts/make-direction-artwork. Decorative only.
import { joinClassNames } from "../../components/UiKit";
import ambientCinematic from "./artwork/ambient-cinematic.jpg";
import drumBass from "./artwork/drum-bass.jpg";
import garageBass from "./artwork/garage-bass.jpg";
import hipHop from "./artwork/hip-hop.jpg";
import house from "./artwork/house.jpg";
import indieBedroom from "./artwork/indie-bedroom.jpg";
import lofiChill from "./artwork/lofi-chill.jpg";
import pop from "./artwork/pop.jpg";
import rnbSoul from "./artwork/rnb-soul.jpg";
import rockAlternative from "./artwork/rock-alternative.jpg";
import techno from "./artwork/techno.jpg";
import trapDrill from "./artwork/trap-drill.jpg";

export const DIRECTION_ARTWORK: Readonly<Record<string, string>> = {
  "hip-hop": hipHop,
  "trap-drill": trapDrill,
  pop,
  "rnb-soul": rnbSoul,
  house,
  techno,
  "drum-bass": drumBass,
  "garage-bass": garageBass,
  "rock-alternative": rockAlternative,
  "indie-bedroom": indieBedroom,
  "lofi-chill": lofiChill,
  "ambient-cinematic": ambientCinematic,
};

export interface DirectionArtworkProps {
  directionId: string;
  className?: string;
}

export function DirectionArtwork({ directionId, className }: DirectionArtworkProps) {
  const source = Object.hasOwn(DIRECTION_ARTWORK, directionId) ? DIRECTION_ARTWORK[directionId] : undefined;
  return (
    <img
      className={joinClassNames("creative-direction-artwork", className)}
      data-direction={directionId}
      src={source}
      alt=""
      draggable={false}
      aria-hidden="true"
    />
  );
}
