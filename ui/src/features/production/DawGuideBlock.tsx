import { useState } from "react";
import { InlineStatus } from "../../components/UiKit";
import type { DawImportGuide, DawStepGuide } from "./dawGuides";
import { openDawManual } from "./officialLinks";
import { planViewCopy } from "./planViewCopy";
import { formatReviewDate } from "./reviewCurrency";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

interface DawGuideBlockProps {
  guide: DawStepGuide | DawImportGuide;
  heading?: string;
}

/** A DAW guide's path, its numbered steps, the review date and the official manual button. */
export function DawGuideBlock({ guide, heading }: DawGuideBlockProps) {
  const language = useLanguage();
  const t = useTranslator(planViewCopy);
  const [openFailed, setOpenFailed] = useState(false);
  const openManual = () => {
    setOpenFailed(false);
    openDawManual(guide.officialSourceUrl).catch(() => setOpenFailed(true));
  };
  return (
    <div className="production-daw-guide">
      {heading ? <p className="production-kicker">{heading}</p> : null}
      <p className="production-daw-guide__title">{guide.title[language]}</p>
      <ol>
        {guide.steps.map((step) => (
          <li key={step.en}>{step[language]}</li>
        ))}
      </ol>
      <div className="production-daw-guide__footer">
        <span>{t("manualReviewed", { date: formatReviewDate(guide.reviewedOn, language) })}</span>
        <button type="button" className="secondary-button" onClick={openManual}>
          {t("officialManual")}
        </button>
      </div>
      {openFailed ? (
        <InlineStatus tone="danger" role="alert" className="production-notice">
          {t("manualOpenFailed")}
        </InlineStatus>
      ) : null}
    </div>
  );
}
