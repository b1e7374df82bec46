// The taste profile editor: up to three favourite directions and how far ideas may stray.
import { Check } from "lucide-react";
import type { Ref } from "react";
import { Button, SegmentedControl } from "../../components/UiKit";
import { localizedText, translateCreative, type CreativeCopyKey } from "./creativeCopy";
import { DirectionArtwork } from "./DirectionArtwork";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { EXPLORATIONS, type Exploration } from "./tasteProfile";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

const EXPLORATION_BODY: Readonly<Record<Exploration, CreativeCopyKey>> = {
  familiar: "creative.preferences.familiarBody",
  balanced: "creative.preferences.balancedBody",
  surprising: "creative.preferences.surprisingBody",
};

export const MAX_FAVORITES = 3;

export interface PreferencesViewProps {
  headingRef: Ref<HTMLHeadingElement>;
  favorites: readonly string[];
  exploration: Exploration;
  disabled: boolean;
  onToggleFavorite: (directionId: string) => void;
  onExplorationChange: (exploration: Exploration) => void;
  onBack: () => void;
  onSave: () => void;
}

export function PreferencesView({
  headingRef,
  favorites,
  exploration,
  disabled,
  onToggleFavorite,
  onExplorationChange,
  onBack,
  onSave,
}: PreferencesViewProps) {
  const language = useLanguage();
  const t = useTranslator(translateCreative);
  const full = favorites.length >= MAX_FAVORITES;
  return (
    <div className="creative-preferences">
      <header className="creative-header">
        <div>
          <p className="creative-eyebrow">{t("creative.preferences.eyebrow")}</p>
          <h2 ref={headingRef} tabIndex={-1}>
            {t("creative.preferences.title")}
          </h2>
          <p className="creative-muted">{t("creative.preferences.body")}</p>
        </div>
      </header>
      <ul className="creative-preferences__tiles" aria-label={t("creative.preferences.selection")}>
        {CreativeDirectionCatalog.directions.map((direction) => {
          const selected = favorites.includes(direction.id);
          return (
            <li key={direction.id}>
              <button
                type="button"
                className="creative-tile"
                data-selected={selected}
                aria-pressed={selected}
                disabled={disabled || (full && !selected)}
                onClick={() => onToggleFavorite(direction.id)}
              >
                <DirectionArtwork directionId={direction.id} className="creative-tile__artwork" />
                <span className="creative-tile__name">{localizedText(language, direction.name)}</span>
                {selected ? <Check className="creative-tile__check" aria-hidden="true" /> : null}
              </button>
            </li>
          );
        })}
      </ul>
      <div className="creative-preferences__exploration">
        <p>{t("creative.preferences.exploration")}</p>
        <SegmentedControl
          ariaLabel={t("creative.preferences.exploration")}
          options={EXPLORATIONS.map((value) => ({ value, label: t(`creative.preferences.${value}`) }))}
          activeValue={exploration}
          onChange={onExplorationChange}
        />
        <p className="creative-muted">{t(EXPLORATION_BODY[exploration])}</p>
      </div>
      <footer className="creative-footer">
        <Button onClick={onBack} disabled={disabled}>
          {t("creative.back")}
        </Button>
        <span className="creative-muted">{t("creative.preferences.count", { count: favorites.length })}</span>
        <Button variant="primary" disabled={disabled || favorites.length === 0} onClick={onSave}>
          {t("creative.preferences.save")}
        </Button>
      </footer>
    </div>
  );
}
