import { useState } from "react";
import { InlineStatus } from "../../components/UiKit";
import { openPluginProductPage } from "./officialLinks";
import type { PluginSuggestion } from "./pluginSuggestions";
import { planViewCopy, type PlanViewCopyKey } from "./planViewCopy";
import { formatReviewDate } from "./reviewCurrency";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

const ACCESS_KEY: Record<string, PlanViewCopyKey> = { stock: "pluginStock", free: "pluginFree", paid: "pluginPaid" };

interface PluginBlockProps {
  suggestions: PluginSuggestion[];
}

/** Suggested tools for one plan step; nothing at all when there is no suggestion. */
export function PluginBlock({ suggestions }: PluginBlockProps) {
  const language = useLanguage();
  const t = useTranslator(planViewCopy);
  const [failedId, setFailedId] = useState<string | null>(null);
  if (suggestions.length === 0) return null;
  const open = (id: string, url: string) => {
    setFailedId(null);
    openPluginProductPage(url).catch(() => setFailedId(id));
  };
  return (
    <div className="production-plugins">
      <p className="production-kicker">{t("pluginTools")}</p>
      <p className="production-hint">{t("pluginToolsHint")}</p>
      <ul>
        {suggestions.map(({ entry, compatibleFormats }) => (
          <li key={entry.id} className="production-plugin">
            <div className="production-plugin__badges">
              <span className={`production-plugin-access is-${entry.accessLevel}`}>
                {t(ACCESS_KEY[entry.accessLevel]!)}
              </span>
              {compatibleFormats.map((format) => (
                <span key={format} className="production-plugin-format">
                  {format === "standalone" ? "Standalone" : format.toUpperCase()}
                </span>
              ))}
            </div>
            <p className="production-plugin__name">
              {entry.name} <span>{entry.vendor}</span>
            </p>
            <p>{entry.purpose[language]}</p>
            <div className="production-daw-guide__footer">
              <span>{t("pluginReviewed", { date: formatReviewDate(entry.reviewedOn, language) })}</span>
              <button type="button" className="secondary-button" onClick={() => open(entry.id, entry.officialProductUrl)}>
                {t("pluginOfficialPage")}
              </button>
            </div>
            {failedId === entry.id ? (
              <InlineStatus tone="danger" role="alert" className="production-notice">
                {t("pluginOpenFailed")}
              </InlineStatus>
            ) : null}
          </li>
        ))}
      </ul>
    </div>
  );
}
