import { Search } from "lucide-react";
import { IconButton } from "../components/UiKit";
import { useLanguage, useT } from "../i18n/LanguageContext";
import { sectionIcon, shellSectionTitle, type ShownSectionId } from "./sections";

export interface WorkspaceHeaderProps {
  section: ShownSectionId;
  /** While the introduction is shown, the palette stays closed. */
  paletteDisabled: boolean;
  onOpenPalette: () => void;
}

/** The section's icon and title, and the button that opens the command palette. */
export function WorkspaceHeader({ section, paletteDisabled, onOpenPalette }: WorkspaceHeaderProps) {
  const language = useLanguage();
  const t = useT();
  const HeadingIcon = sectionIcon(section);
  return (
    <header className="workspace-header">
      <div className="workspace-heading">
        <span className="workspace-heading-icon" aria-hidden="true">
          <HeadingIcon size={18} />
        </span>
        <h1 id="workspace-title">{shellSectionTitle(language, section)}</h1>
      </div>
      <IconButton
        variant="ghost"
        className="workspace-command-button"
        aria-label={t("app.commandPaletteAria", {
          shortcut: t("app.commandK"),
        })}
        disabled={paletteDisabled}
        onClick={onOpenPalette}
      >
        <Search size={17} aria-hidden="true" />
      </IconButton>
    </header>
  );
}
