// Reference recordings of one recommended direction, searched in the chosen music service.
import { LoaderCircle, Search } from "lucide-react";
import { useState } from "react";
import { Button, InlineStatus, SegmentedControl } from "../../components/UiKit";
import {
  CREATIVE_REFERENCE_PLATFORMS,
  CREATIVE_ROLES,
  type CreativeRecommendationRole,
  type CreativeReferencePlatform,
} from "../../records/creative";
import { openCreativeReferenceSearch } from "./creativeClient";
import {
  creativeFocusLabel,
  creativePlatformLabel,
  creativeRoleLabel,
  defaultPlatform,
  localizedText,
  translateCreative,
} from "./creativeCopy";
import { DirectionArtwork } from "./DirectionArtwork";
import { findCreativeDirection } from "./directionCatalog";
import type { CreativeRecommendation } from "./recommendationEngine";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export interface ListeningGuideProps {
  result: CreativeRecommendation;
}

export function ListeningGuide({ result }: ListeningGuideProps) {
  const language = useLanguage();
  const t = useTranslator(translateCreative);
  const [role, setRole] = useState<CreativeRecommendationRole>("foundation");
  const [platform, setPlatform] = useState<CreativeReferencePlatform>(defaultPlatform(language));
  const [openingTrackId, setOpeningTrackId] = useState<string | null>(null);
  const [failed, setFailed] = useState(false);

  const recommendation = result.recommendations.find((entry) => entry.role === role);
  const direction = recommendation ? findCreativeDirection(recommendation.directionId) : undefined;
  if (direction === undefined || direction.referenceCuration.status !== "ready") {
    return null;
  }

  const find = async (trackId: string, query: string) => {
    setOpeningTrackId(trackId);
    setFailed(false);
    try {
      await openCreativeReferenceSearch(platform, query);
    } catch {
      setFailed(true);
    } finally {
      setOpeningTrackId(null);
    }
  };

  return (
    <section className="creative-references" aria-labelledby="creative-references-title">
      <p className="creative-eyebrow">{t("creative.references.eyebrow")}</p>
      <h3 id="creative-references-title">
        {t("creative.references.title", {
          direction: localizedText(language, direction.name),
        })}
      </h3>
      <p className="creative-muted">{t("creative.references.body")}</p>
      <div className="creative-references__controls">
        <SegmentedControl
          ariaLabel={t("creative.references.roles")}
          options={CREATIVE_ROLES.map((value) => ({ value, label: creativeRoleLabel(language, value) }))}
          activeValue={role}
          onChange={(value) => {
            setRole(value);
            setFailed(false);
          }}
        />
        <label className="creative-references__platform">
          <span>{t("creative.references.platform")}</span>
          <select
            value={platform}
            onChange={(event) => {
              setPlatform(event.target.value as CreativeReferencePlatform);
              setFailed(false);
            }}
          >
            {CREATIVE_REFERENCE_PLATFORMS.map((value) => (
              <option key={value} value={value}>
                {creativePlatformLabel(language, value)}
              </option>
            ))}
          </select>
        </label>
      </div>
      <ul className="creative-references__list">
        {direction.referenceCuration.tracks.map((track) => {
          const opening = openingTrackId === track.id;
          return (
            <li key={track.id} className="creative-reference">
              <DirectionArtwork directionId={direction.id} className="creative-reference__artwork" />
              <div className="creative-reference__body">
                <strong className="creative-reference__title">{track.title}</strong>
                <span className="creative-reference__artist">
                  {track.releaseYear === null ? track.artist : `${track.artist} · ${track.releaseYear}`}
                </span>
                <p className="creative-reference__listen">{t("creative.references.listenFor")}</p>
                <ul className="creative-reference__goals">
                  {track.listenFor.map((goal) => (
                    <li key={goal.focus}>
                      <strong>{creativeFocusLabel(language, goal.focus)}:</strong> {localizedText(language, goal.note)}
                    </li>
                  ))}
                </ul>
              </div>
              <Button
                className="creative-reference__find"
                disabled={openingTrackId !== null || !track.preferredSearchPlatforms.includes(platform)}
                onClick={() => void find(track.id, track.searchQuery)}
              >
                {opening ? <LoaderCircle className="creative-spin" aria-hidden="true" /> : <Search aria-hidden="true" />}
                {t(opening ? "creative.references.opening" : "creative.references.find")}
              </Button>
            </li>
          );
        })}
      </ul>
      {failed ? (
        <InlineStatus tone="danger" role="alert">
          {t("creative.references.error")}
        </InlineStatus>
      ) : null}
    </section>
  );
}
