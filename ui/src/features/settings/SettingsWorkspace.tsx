import { useEffect, useRef, useState } from "react";
import { Button, InlineStatus, SegmentedControl } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useT } from "../../i18n/LanguageContext";
import { translate } from "../../i18n/translate";
import type { StatusTone } from "../../components/UiKit";
import { useIntents } from "../../sections/intents";
import type { AppLanguage, AppSettings, InterfaceDensity } from "./settingsClient";

export interface SettingsWorkspaceProps {
  settings: AppSettings;
  onSaveSettings: (settings: AppSettings) => Promise<AppSettings>;
  onSettingsSaved: (settings: AppSettings) => void;
  onStatusChange: (message: string, tone?: StatusTone) => void;
}

export function SettingsWorkspace({
  settings,
  onSaveSettings,
  onSettingsSaved,
  onStatusChange,
}: SettingsWorkspaceProps) {
  const intents = useIntents();
  const onStartOnboarding = () => intents.dispatch({ kind: "start-introduction" });
  const [draft, setDraft] = useState(settings);
  const [saveError, setSaveError] = useState("");
  const [busy, setBusy] = useState(false);
  const requestCounter = useRef(0);

  useEffect(() => {
    setDraft(settings);
  }, [settings]);

  const t = useT();

  const save = async (next: AppSettings) => {
    const request = ++requestCounter.current;
    const isNewest = () => request === requestCounter.current;
    setDraft(next);
    setBusy(true);
    setSaveError("");
    try {
      const stored = await onSaveSettings(next);
      if (isNewest()) {
        setDraft(stored);
        onSettingsSaved(stored);
      }
    } catch (error) {
      if (isNewest()) {
        setSaveError(describeCommandError(next.language, error));
        onStatusChange(translate(next.language, "settings.saveFailed"), "danger");
      }
    } finally {
      if (isNewest()) {
        setBusy(false);
      }
    }
  };

  const change = <K extends keyof AppSettings>(member: K, value: AppSettings[K]) => {
    void save({ ...draft, [member]: value });
  };

  return (
    <div className="settings-panel" aria-label={t("settings.aria")} aria-busy={busy} role="region">
      {saveError ? (
        <InlineStatus tone="danger" className="settings-save-error">
          {saveError}
        </InlineStatus>
      ) : null}
      <div className="settings-grid">
        <section className="settings-section" aria-labelledby="settings-language-heading">
          <h2 id="settings-language-heading">{t("settings.language")}</h2>
          <SegmentedControl<AppLanguage>
            className="segmented-control"
            ariaLabel={t("settings.languageAria")}
            activeValue={draft.language}
            options={[
              { value: "ru", label: t("settings.russian") },
              { value: "en", label: t("settings.english") },
            ]}
            onChange={(value) => change("language", value)}
          />
        </section>
        <section className="settings-section" aria-labelledby="settings-interface-heading">
          <h2 id="settings-interface-heading">{t("settings.interface")}</h2>
          <div className="settings-field-group">
            <span>{t("settings.density")}</span>
            <SegmentedControl<InterfaceDensity>
              ariaLabel={t("settings.densityAria")}
              activeValue={draft.interfaceDensity}
              options={[
                { value: "comfortable", label: t("settings.comfortable") },
                { value: "compact", label: t("settings.compact") },
              ]}
              onChange={(value) => change("interfaceDensity", value)}
            />
          </div>
          <label className="toggle-row">
            <input
              type="checkbox"
              checked={draft.showTechnicalDetailsByDefault}
              onChange={(event) => change("showTechnicalDetailsByDefault", event.target.checked)}
            />
            <span>{t("settings.openTechnicalDetails")}</span>
          </label>
          <label className="toggle-row">
            <input
              type="checkbox"
              checked={draft.reduceMotion}
              onChange={(event) => change("reduceMotion", event.target.checked)}
            />
            <span>{t("settings.reduceMotion")}</span>
          </label>
        </section>
        <section
          className="settings-section"
          data-tour="settings-preferences"
          aria-labelledby="settings-getting-started-heading"
        >
          <h2 id="settings-getting-started-heading">{t("settings.gettingStarted")}</h2>
          <Button variant="secondary" className="settings-onboarding-button" onClick={onStartOnboarding}>
            {t("settings.replayOnboarding")}
          </Button>
        </section>
      </div>
    </div>
  );
}
