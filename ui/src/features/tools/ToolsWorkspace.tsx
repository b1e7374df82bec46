import { AudioWaveform, Calculator, FileSignature, Layers, Music, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { Tabs } from "../../components/UiKit";
import type { StatusTone } from "../../components/UiKit";
import { useT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { ExportNameBuilder } from "../export-name/ExportNameBuilder";
import { StemSetCheck } from "../stem-set/StemSetCheck";
import { BpmTap } from "./BpmTap";
import { DelayReverbCalculator } from "./DelayReverbCalculator";
import { NoteFrequency } from "./NoteFrequency";

export interface ToolsWorkspaceProps {
  isKeyboardEnabled: boolean;
  onStatusChange: (message: string, tone?: StatusTone) => void;
}

export type ToolId = "bpm" | "delay" | "note" | "export-name" | "stems";

const TOOLS: ReadonlyArray<{ id: ToolId; label: CatalogKey; icon: LucideIcon }> = [
  { id: "bpm", label: "tools.bpm", icon: AudioWaveform },
  { id: "delay", label: "tools.delay", icon: Calculator },
  { id: "note", label: "tools.note", icon: Music },
  { id: "export-name", label: "tools.exportName", icon: FileSignature },
  { id: "stems", label: "tools.stems", icon: Layers },
];

/** The Tools section: five small producer tools behind tabs; nothing of them is kept. */
export function ToolsWorkspace({ isKeyboardEnabled, onStatusChange }: ToolsWorkspaceProps) {
  const t = useT();
  const [active, setActive] = useState<ToolId>("bpm");
  const report = (message: string) => onStatusChange(message, "info");

  const panel = () => {
    switch (active) {
      case "bpm":
        return <BpmTap isKeyboardEnabled={isKeyboardEnabled} onStatusChange={report} />;
      case "delay":
        return <DelayReverbCalculator onStatusChange={report} />;
      case "note":
        return <NoteFrequency onStatusChange={report} />;
      case "export-name":
        return <ExportNameBuilder onStatusChange={report} />;
      case "stems":
        return <StemSetCheck disabled={false} onStatusChange={report} />;
    }
  };

  return (
    <div className="tools-workspace" aria-label={t("tools.aria")}>
      <div data-tour="tools-tabs">
        <Tabs<ToolId>
          items={TOOLS.map((tool) => ({
            id: tool.id,
            label: (
              <>
                <tool.icon size={16} aria-hidden="true" />
                <span>{t(tool.label)}</span>
              </>
            ),
          }))}
          activeId={active}
          onChange={setActive}
          ariaLabel={t("tools.tabsAria")}
          idPrefix="tool-tab"
          panelId="active-tool-panel"
        />
      </div>
      <div id="active-tool-panel" role="tabpanel" aria-labelledby={`tool-tab-${active}`} key={active}>
        {panel()}
      </div>
    </div>
  );
}
