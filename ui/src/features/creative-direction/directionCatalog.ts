// The published direction catalog: twelve directions in display order. The workspace lists them in
// this order and breaks some ties by it; the engine breaks its ties by id.
import type { CreativeDirection, CreativeDirectionCatalogData } from "./catalogTypes";
import { drumBass, garageBass, house, techno } from "./directionsClub";
import { ambientCinematic, indieBedroom, lofiChill, rockAlternative } from "./directionsTexture";
import { hipHop, pop, rnbSoul, trapDrill } from "./directionsVoiceLed";

export const CreativeDirectionCatalog: Readonly<CreativeDirectionCatalogData> = {
  catalogVersion: 1,
  status: "published",
  directions: [
    hipHop,
    trapDrill,
    pop,
    rnbSoul,
    house,
    techno,
    drumBass,
    garageBass,
    rockAlternative,
    indieBedroom,
    lofiChill,
    ambientCinematic,
  ],
};

/** The direction with exactly this id, or undefined. */
export function findCreativeDirection(id: string): CreativeDirection | undefined {
  return CreativeDirectionCatalog.directions.find((direction) => direction.id === id);
}
