import { useLanguage, useT } from "../i18n/LanguageContext";
import { BrandMark } from "./BrandMark";
import { MAIN_SECTIONS, sectionIcon, shellSectionTitle, type ShownSectionId } from "./sections";

export interface SidebarProps {
  section: ShownSectionId;
  /** Behind the palette or the welcome: out of reach of the keyboard and screen readers. */
  inert: boolean;
  onSelect: (section: ShownSectionId) => void;
}

/** The main sections, the utilities and Settings, each marked for the introduction's tours. */
export function Sidebar({ section, inert, onSelect }: SidebarProps) {
  const language = useLanguage();
  const t = useT();
  const sectionButton = (id: ShownSectionId, tourAnchor: string) => {
    const Icon = sectionIcon(id);
    const active = section === id;
    return (
      <button
        key={id}
        type="button"
        className="section-button"
        data-section={id}
        data-active={active}
        data-tour={tourAnchor}
        aria-current={active ? "page" : undefined}
        onClick={() => onSelect(id)}
      >
        <Icon className="section-button-icon" size={17} strokeWidth={1.9} aria-hidden="true" />
        <span className="section-button-label">{shellSectionTitle(language, id)}</span>
      </button>
    );
  };

  return (
    <aside
      className="sidebar"
      aria-label={t("app.sidebarAria")}
      inert={inert}
      aria-hidden={inert || undefined}
    >
      <BrandMark />
      <nav className="section-nav" aria-label={t("app.mainWorkflowAria")}>
        {MAIN_SECTIONS.map((id) => sectionButton(id, `nav-${id}`))}
      </nav>
      <div className="sidebar-tools" role="group" aria-labelledby="sidebar-utilities-label">
        <span className="sidebar-group-label" id="sidebar-utilities-label">
          {t("app.utilities")}
        </span>
        {sectionButton("bpm", "nav-tools")}
      </div>
      <div className="sidebar-footer">{sectionButton("settings", "nav-settings")}</div>
    </aside>
  );
}
