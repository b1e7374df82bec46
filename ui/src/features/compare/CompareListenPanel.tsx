import { Pause, Play, Redo2, SkipBack, Square, Undo2 } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Disclosure, IconButton, SegmentedControl } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { MasterMeasurementSummary } from "../assessment/resultComparisons";
import { formatSampleRateHz } from "../../i18n/format";
import type { PlaybackSlotId, PlaybackState } from "../../records/playback";
import { formatChannels, formatLufs, formatMatchGain, formatPlaybackTime } from "./compareFormat";
import { SLOT_IDS, slotStatusKey, slotTexts, type CompareMode } from "./compareSlots";
import { MasterComparison } from "./MasterComparison";
import { MeasurementOverview } from "./MeasurementOverview";

export interface CompareListenPanelProps {
  mode: CompareMode;
  player: PlaybackState;
  busy: boolean;
  showTechnicalDetailsByDefault: boolean;
  measurementsA: MasterMeasurementSummary;
  measurementsB: MasterMeasurementSummary;
  targetId: string;
  message: string;
  messageIsFailure: boolean;
  onTargetChange: (id: string) => void;
  onSelectSlot: (slot: PlaybackSlotId) => void;
  onTogglePlayback: () => void;
  onStop: () => void;
  onToStart: () => void;
  onJump: (direction: -1 | 1) => void;
  onSeek: (seconds: number) => Promise<void>;
  onVolume: (slot: PlaybackSlotId, volume: number) => Promise<void>;
  onVolumeCommit: (slot: PlaybackSlotId, volume: number) => void;
  onLoudnessMatch: (enabled: boolean) => void;
}

type Drafts = Partial<Record<"position" | PlaybackSlotId, number>>;

/** The Listen tab: A/B switch, loudness matching, transport, the measured overview and the data. */
export function CompareListenPanel(props: CompareListenPanelProps) {
  const language = useLanguage();
  const { mode, player, busy, measurementsA, measurementsB } = props;
  const t = useT();
  // A slider shows where the user moved it until the engine's answer arrives.
  const [drafts, setDrafts] = useState<Drafts>({});
  const draft = (name: keyof Drafts, value: number | undefined) =>
    setDrafts((previous) => ({ ...previous, [name]: value }));

  const active = player.slots[player.activeSlot];
  const activeReady = active.status === "ready";
  const playing = player.status === "playing";
  const label = (slot: PlaybackSlotId) => t(slotTexts(mode, slot).label);
  const matchOn = player.loudnessMatchEnabled;
  const matchText = matchOn
    ? t("reference.matchGainSummary", {
        a: formatMatchGain(language, player.slots.a.loudnessMatchGainDb),
        b: formatMatchGain(language, player.slots.b.loudnessMatchGainDb),
      })
    : t("reference.loudnessMatchOff");
  const duration = active.durationSeconds;
  const shownPosition = Math.min(drafts.position ?? active.positionSeconds, duration);
  const transportDisabled = busy || !activeReady;

  const seek = (seconds: number) => {
    draft("position", seconds);
    void props.onSeek(seconds).finally(() => draft("position", undefined));
  };
  const setVolume = (slot: PlaybackSlotId, volume: number) => {
    draft(slot, volume);
    void props.onVolume(slot, volume).finally(() => draft(slot, undefined));
  };

  return (
    <div className="compare-listen" aria-label={t("reference.playbackAria")} role="region">
      <div className="compare-controls">
        <SegmentedControl
          className="compare-slot-switch"
          ariaLabel={t("reference.slotGroupAria")}
          activeValue={player.activeSlot}
          onChange={(slot) => props.onSelectSlot(slot)}
          options={SLOT_IDS.map((slot) => ({
            value: slot,
            disabled: busy || player.slots[slot].status !== "ready",
            label: (
              <>
                <strong>{slot.toUpperCase()}</strong> <span>{label(slot)}</span>
              </>
            ),
          }))}
        />
        <div className="compare-match">
          <label className="compare-match-switch" title={t("reference.loudnessMatchHint")}>
            <input
              type="checkbox"
              role="switch"
              checked={matchOn}
              disabled={busy || !(player.loudnessMatchAvailable || matchOn)}
              aria-describedby="compare-match-hint"
              onChange={(event) => props.onLoudnessMatch(event.target.checked)}
            />
            <span>{t("reference.loudnessMatch")}</span>
          </label>
          <span className="compare-match-gains">{matchText}</span>
          <span id="compare-match-hint" className="visually-hidden">
            {t("reference.loudnessMatchHint")}
          </span>
        </div>
      </div>

      <section className="compare-transport" aria-label={t("reference.transport")}>
        <div className="compare-transport-buttons">
          <IconButton aria-label={t("reference.toStart")} disabled={transportDisabled} onClick={props.onToStart}>
            <SkipBack size={16} aria-hidden="true" />
          </IconButton>
          <IconButton aria-label={t("reference.back5")} disabled={transportDisabled} onClick={() => props.onJump(-1)}>
            <Undo2 size={16} aria-hidden="true" />
          </IconButton>
          <IconButton
            variant="primary"
            className="compare-play"
            aria-label={playing ? t("reference.pause") : t("reference.play")}
            disabled={busy || (!playing && !activeReady)}
            onClick={props.onTogglePlayback}
          >
            {playing ? <Pause size={18} aria-hidden="true" /> : <Play size={18} aria-hidden="true" />}
          </IconButton>
          <IconButton aria-label={t("reference.stop")} disabled={transportDisabled} onClick={props.onStop}>
            <Square size={16} aria-hidden="true" />
          </IconButton>
          <IconButton aria-label={t("reference.forward5")} disabled={transportDisabled} onClick={() => props.onJump(1)}>
            <Redo2 size={16} aria-hidden="true" />
          </IconButton>
        </div>
        <div className="compare-position">
          <span className="compare-time">{formatPlaybackTime(shownPosition)}</span>
          <input
            type="range"
            aria-label={t("reference.positionAria")}
            min={0}
            max={duration}
            step={0.01}
            value={shownPosition}
            disabled={transportDisabled}
            onChange={(event) => seek(Number(event.target.value))}
          />
          <span className="compare-time">{formatPlaybackTime(duration)}</span>
        </div>
      </section>

      <MeasurementOverview a={measurementsA} b={measurementsB} />

      <Disclosure
        className="compare-data"
        title={t("reference.professionalSettings")}
        open={props.showTechnicalDetailsByDefault ? true : undefined}
      >
        <div className="compare-volumes">
          {SLOT_IDS.map((slot) => {
            const volume = drafts[slot] ?? player.slots[slot].volume;
            const commit = () => props.onVolumeCommit(slot, volume);
            return (
              <label key={slot} className="compare-volume" data-active={player.activeSlot === slot}>
                <span>
                  {label(slot)} · {t("reference.volume")}
                </span>
                <input
                  type="range"
                  min={0}
                  max={1.5}
                  step={0.01}
                  value={volume}
                  onChange={(event) => setVolume(slot, Number(event.target.value))}
                  onPointerUp={commit}
                  onKeyUp={commit}
                  onBlur={commit}
                />
                <strong>{Math.round(volume * 100)}%</strong>
              </label>
            );
          })}
        </div>
        {mode === "masters" ? (
          <MasterComparison
            a={measurementsA}
            b={measurementsB}
            targetId={props.targetId}
            onTargetChange={props.onTargetChange}
          />
        ) : null}
        <div className="compare-slot-cards">
          {SLOT_IDS.map((slot) => (
            <SlotCard key={slot} label={label(slot)} state={player} slot={slot} />
          ))}
        </div>
        <table className="compare-state-table" aria-label={t("reference.stateAria")}>
          <tbody>
            <StateRow label={t("reference.active")}>{label(player.activeSlot)}</StateRow>
            <StateRow label={t("reference.transport")}>{t(`reference.transport.${player.status}`)}</StateRow>
            <StateRow label={t("audioMetadata.sampleRate")}>{formatSampleRateHz(language, active.sampleRate)}</StateRow>
            <StateRow label={t("audioMetadata.channels")}>{formatChannels(language, active.channels)}</StateRow>
          </tbody>
        </table>
      </Disclosure>

      {player.lastError || props.messageIsFailure ? (
        <p className="compare-status" role="alert">
          {player.lastError ? describeCommandError(language, player.lastError) : props.message}
        </p>
      ) : (
        <p className="visually-hidden" role="status">
          {props.message}
        </p>
      )}
    </div>
  );
}

function StateRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <tr>
      <th scope="row">{label}</th>
      <td>{children}</td>
    </tr>
  );
}

function SlotCard({
  label,
  state,
  slot,
}: {
  label: string;
  state: PlaybackState;
  slot: PlaybackSlotId;
}) {
  const language = useLanguage();
  const t = useT();
  const slotState = state.slots[slot];
  const ready = slotState.status === "ready";
  return (
    <article className="slot-card" data-slot={slot} data-active={state.activeSlot === slot} data-status={slotState.status}>
      <header>
        <strong>{label}</strong>
        <span>{t(slotStatusKey(slotState))}</span>
      </header>
      <p className="slot-card-path" title={slotState.loadedPath ?? undefined}>
        {slotState.loadedPath ?? t("reference.noFileLoaded")}
      </p>
      {ready ? (
        <dl>
          <div>
            <dt>{t("reference.position")}</dt>
            <dd>{formatPlaybackTime(slotState.positionSeconds)}</dd>
          </div>
          <div>
            <dt>{t("audioMetadata.duration")}</dt>
            <dd>{formatPlaybackTime(slotState.durationSeconds)}</dd>
          </div>
          <div>
            <dt>{t("analyzer.integratedLufs")}</dt>
            <dd>{formatLufs(language, slotState.integratedLufs)}</dd>
          </div>
          <div>
            <dt>{t("reference.matchGain")}</dt>
            <dd>{formatMatchGain(language, slotState.loudnessMatchGainDb)}</dd>
          </div>
        </dl>
      ) : null}
      {slotState.lastError ? (
        <p className="compare-slot-error">{describeCommandError(language, slotState.lastError)}</p>
      ) : null}
    </article>
  );
}
