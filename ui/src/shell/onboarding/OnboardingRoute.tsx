import { useLanguage, useT } from "../../i18n/LanguageContext";
import { sectionIcon, shellSectionTitle, type ShownSectionId } from "../sections";

export const ROUTE_SECTIONS: readonly ShownSectionId[] = [
  "home",
  "analyzer",
  "reference",
  "projects",
  "training",
  "bpm",
  "settings",
];

export function routeState(index: number, activeIndex: number): "complete" | "active" | "upcoming" {
  if (index < activeIndex) {
    return "complete";
  }
  return index === activeIndex ? "active" : "upcoming";
}

/** The seven sections in workflow order; the compact form shows icons only. */
export function OnboardingRoute({
  active,
  compact,
}: {
  active: ShownSectionId;
  compact: boolean;
}) {
  const language = useLanguage();
  const t = useT();
  const activeIndex = ROUTE_SECTIONS.indexOf(active);
  return (
    <ol
      className="onboarding-route"
      aria-label={t("onboarding.routeAria")}
      data-compact={compact ? "true" : undefined}
    >
      {ROUTE_SECTIONS.map((id, index) => {
        const Icon = sectionIcon(id);
        const title = shellSectionTitle(language, id);
        const state = routeState(index, activeIndex);
        return (
          <li key={id} data-state={state} title={title} aria-current={state === "active" ? "step" : undefined}>
            <span className="onboarding-route-icon">
              <Icon size={15} aria-hidden="true" />
            </span>
            {compact ? null : <span className="onboarding-route-label">{title}</span>}
          </li>
        );
      })}
    </ol>
  );
}
