import { Fragment, useMemo, useState } from "react";
import { InlineStatus } from "../../components/UiKit";
import { StemSetCheck } from "../stem-set/StemSetCheck";
import { DawGuideBlock } from "./DawGuideBlock";
import { findImportGuide, findStepGuide } from "./dawGuides";
import { checklistItem, handoffCopy, TRANSFER_CHECKLIST_IDS, type TransferChecklistId } from "./handoffCopy";
import { buildHandoffRoute, type HandoffRun } from "./handoffRoute";
import { areaText, dawText } from "./productionOptionsCatalog";
import type { ProductionProfile } from "../../records/production";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

interface HandoffGuideProps {
  profile: ProductionProfile;
  /** Handed on to the embedded stem-set check. */
  onStatusChange?: (status: string) => void;
  now?: Date;
}

function NeutralSteps({ title, steps }: { title: string; steps: string[] }) {
  return (
    <div className="production-daw-guide">
      <p className="production-daw-guide__title">{title}</p>
      <ol>
        {steps.map((step) => (
          <li key={step}>{step}</li>
        ))}
      </ol>
    </div>
  );
}

/** How WAVs and stems move between the plan's DAWs and out of the DAW that exports. */
const ignoreStatus = () => {};

export function HandoffGuide({ profile, onStatusChange = ignoreStatus, now }: HandoffGuideProps) {
  const language = useLanguage();
  const route = useMemo(() => buildHandoffRoute(profile), [profile]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [checked, setChecked] = useState<Record<string, TransferChecklistId[]>>({});
  const [checkerOpen, setCheckerOpen] = useState(false);
  const copy = useTranslator(handoffCopy);
  const dawName = (dawId: string) => dawText(dawId, language).label;
  const areaName = (area: string) => areaText(area, language).label;

  const run: HandoffRun = route.runs.find((candidate) => candidate.id === selectedId) ?? route.runs[0]!;
  const marks = checked[run.id] ?? [];
  const single = route.segments.length === 1;
  const toggle = (id: TransferChecklistId) =>
    setChecked((current) => {
      const list = current[run.id] ?? [];
      return { ...current, [run.id]: list.includes(id) ? list.filter((item) => item !== id) : [...list, id] };
    });
  const exportGuide = findStepGuide(run.sourceDawId, "render-deliverables", now);
  const importGuide = run.destinationDawId ? findImportGuide(run.destinationDawId, now) : undefined;
  const total = TRANSFER_CHECKLIST_IDS.length;

  return (
    <section className="production-handoff" data-tour="production-handoff" aria-label={copy("aria")}>
      <header className="production-handoff-header">
        <div>
          <p className="production-kicker">{copy("eyebrow")}</p>
          <h4>{copy("title")}</h4>
          <p>{copy(single ? "singleBody" : "twoBody")}</p>
        </div>
        <span className="production-badge">{copy(single ? "singleBadge" : "twoBadge")}</span>
      </header>

      <ol className="production-handoff-route" aria-label={copy("routeAria")}>
        {route.segments.map((segment, index) => (
          <Fragment key={`${segment.dawId}-${index}`}>
            {index > 0 ? (
              <li aria-hidden="true" className="production-handoff-arrow">
                →
              </li>
            ) : null}
            <li>
              <strong>{dawName(segment.dawId)}</strong>
              <span>{segment.areas.map(areaName).join(" · ")}</span>
            </li>
          </Fragment>
        ))}
      </ol>

      {route.runs.length > 1 ? (
        <div className="production-handoff-switch" role="group" aria-label={copy("sessionsAria")}>
          {route.runs.map((candidate, index) => (
            <button
              key={candidate.id}
              type="button"
              className="secondary-button"
              aria-pressed={candidate.id === run.id}
              onClick={() => setSelectedId(candidate.id)}
            >
              {candidate.kind === "transfer" ? copy("transferLabel", { number: index + 1 }) : copy("deliveryLabel")}
            </button>
          ))}
        </div>
      ) : null}

      <div className="production-handoff-run">
        <h5>
          {run.kind === "transfer"
            ? copy("transferTitle", { source: dawName(run.sourceDawId), destination: dawName(run.destinationDawId!) })
            : copy("deliveryTitle", { source: dawName(run.sourceDawId) })}
        </h5>
        {run.kind === "transfer" ? (
          <p>{copy("boundary", { after: areaName(run.afterArea), before: areaName(run.beforeArea!) })}</p>
        ) : null}
        <ol className="production-handoff-flow">
          <li>
            <p className="production-kicker">{copy("prepare")}</p>
            <p>{copy("prepareBody")}</p>
          </li>
          <li>
            <p className="production-kicker">{copy("exportFrom", { daw: dawName(run.sourceDawId) })}</p>
            {exportGuide ? (
              <DawGuideBlock guide={exportGuide} />
            ) : (
              <NeutralSteps
                title={copy("neutralExportTitle")}
                steps={[copy("neutralExportStep1"), copy("neutralExportStep2")]}
              />
            )}
          </li>
          <li>
            {run.kind === "transfer" ? (
              <>
                <p className="production-kicker">{copy("importInto", { daw: dawName(run.destinationDawId!) })}</p>
                {importGuide ? (
                  <DawGuideBlock guide={importGuide} />
                ) : (
                  <NeutralSteps
                    title={copy("neutralImportTitle")}
                    steps={[copy("neutralImportStep1"), copy("neutralImportStep2")]}
                  />
                )}
              </>
            ) : (
              <>
                <p className="production-kicker">{copy("verifyFiles")}</p>
                <p>{copy("verifyFilesBody")}</p>
              </>
            )}
          </li>
        </ol>
      </div>

      <div className="production-handoff-checklist">
        <h5>{copy("checklistTitle")}</h5>
        <p>{copy("checklistBody")}</p>
        <p className="production-handoff-count">{copy("checkedCount", { checked: marks.length, total })}</p>
        <progress
          className="production-handoff-progress"
          max={total}
          value={marks.length}
          aria-label={copy("checklistTitle")}
        />
        <ul>
          {TRANSFER_CHECKLIST_IDS.map((id) => {
            const item = checklistItem(language, id);
            return (
              <li key={id}>
                <label>
                  <input type="checkbox" checked={marks.includes(id)} onChange={() => toggle(id)} />
                  <span>
                    <strong>{item.label}</strong> {item.description}
                  </span>
                </label>
              </li>
            );
          })}
        </ul>
        {marks.length === total ? <InlineStatus tone="success" className="production-success">{copy("ready")}</InlineStatus> : null}
      </div>

      <div className="production-handoff-integrity">
        <strong>{copy("integrityTitle")}</strong>
        <p>{copy("integrityBody")}</p>
      </div>

      <div className="production-handoff-checker-toggle">
        <div>
          <strong>{copy("openChecker")}</strong>
          <p>{copy("checkerHint")}</p>
        </div>
        <button
          type="button"
          className="secondary-button"
          aria-expanded={checkerOpen}
          onClick={() => setCheckerOpen((open) => !open)}
        >
          {copy(checkerOpen ? "closeChecker" : "openChecker")}
        </button>
      </div>
      {checkerOpen ? (
        <div className="production-handoff-stem-check">
          <StemSetCheck disabled={false} onStatusChange={onStatusChange} />
        </div>
      ) : null}
    </section>
  );
}
