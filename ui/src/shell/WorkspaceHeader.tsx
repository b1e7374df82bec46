import { Search } from "lucide-react";
import { IconButton } from "../components/UiKit";
import { translate, type Language } from "../i18n/translate";
import { sectionIcon, shellSectionTitle, type ShownSectionId } from "./sections";

export interface WorkspaceHeaderProps {
  language: Language;
  section: ShownSectionId;
  /** While the introduction is shown, the palette stays closed. */
  paletteDisabled: boolean;
  onOpenPalette: () => void;
}

/** The section's icon and title, and the button that opens the command palette. */
export function WorkspaceHeader({ language, section, paletteDisabled, onOpenPalette }: WorkspaceHeaderProps) {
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
        aria-label={translate(language, "app.commandPaletteAria", {
          shortcut: translate(language, "app.commandK"),
        })}
        disabled={paletteDisabled}
        onClick={onOpenPalette}
      >
        <Search size={17} aria-hidden="true" />
      </IconButton>
    </header>
  );
}
