// Renders the Compare section inside a small shell of its own, with the player's fakes, for the
// section's tests.
import { act } from "@testing-library/react";
import { useState } from "react";
import { expect } from "vitest";
import { CompareWorkspace } from "../features/compare/CompareWorkspace";
import type { ReferencePlayerSettings } from "../features/settings/settingsClient";
import type { AudioFileInfo } from "../records/audio";
import { createIntentStore, IntentContext, type IntentOf } from "../sections/intents";
import { installFakeEngine, type FakeEngine } from "./fakePlaybackEngine";
import { installFakeShell, type FakeShell } from "./fakeShell";
import { renderInLanguage } from "./renderInLanguage";

const DEFAULT_SETTINGS: ReferencePlayerSettings = { trackAVolume: 1, referenceBVolume: 1, loudnessMatchEnabled: false };

type CompareRequest = Omit<IntentOf<"open-in-compare">, "kind">;

interface Probe {
  statuses: string[];
  selected: AudioFileInfo[];
  changes: ReferencePlayerSettings[];
  commits: Partial<ReferencePlayerSettings>[];
  request: (request: CompareRequest) => void;
  select: (info: AudioFileInfo | null) => void;
  setShown: (shown: boolean) => void;
  setKeyboard: (enabled: boolean) => void;
}

export function renderCompare(
  options: {
    selected?: AudioFileInfo | null;
    request?: CompareRequest;
    settings?: ReferencePlayerSettings;
  } = {},
) {
  const probe: Probe = {
    statuses: [],
    selected: [],
    changes: [],
    commits: [],
    request: () => undefined,
    select: () => undefined,
    setShown: () => undefined,
    setKeyboard: () => undefined,
  };
  // A request given up front was raised before the view mounted.
  const intents = createIntentStore();
  if (options.request !== undefined) {
    intents.dispatch({ kind: "open-in-compare", ...options.request });
  }
  probe.request = (request) => act(() => intents.dispatch({ kind: "open-in-compare", ...request }));
  function Shell() {
    const [selected, setSelected] = useState<AudioFileInfo | null>(options.selected ?? null);
    const [settings, setSettings] = useState<ReferencePlayerSettings>(options.settings ?? DEFAULT_SETTINGS);
    const [shown, setShown] = useState(true);
    const [keyboard, setKeyboard] = useState(true);
    probe.select = setSelected;
    probe.setShown = setShown;
    probe.setKeyboard = setKeyboard;
    return shown ? (
      <CompareWorkspace
        selectedAudioInfo={selected}
        referencePlayerSettings={settings}
        showTechnicalDetailsByDefault={true}
        isKeyboardEnabled={keyboard}
        onAudioInfoChange={(info) => {
          probe.selected.push(info);
          setSelected(info);
        }}
        onReferencePlayerSettingsChange={(next) => {
          probe.changes.push(next);
          setSettings(next);
        }}
        onReferencePlayerSettingsCommit={(partial) => probe.commits.push(partial)}
        onStatusChange={(text) => probe.statuses.push(text)}
      />
    ) : null;
  }
  renderInLanguage(
    <IntentContext.Provider value={intents}>
      <Shell />
    </IntentContext.Provider>,
  );
  return probe;
}

export const settle = () => act(async () => undefined);

export async function settleFully() {
  for (let i = 0; i < 12; i += 1) {
    await settle();
  }
}

/** The core's commands in the order the view sent them, without the settings application. */
export function playerCalls(shell: FakeShell): string[] {
  return shell.calls
    .map((call) => call.cmd)
    .filter(
      (cmd) =>
        !cmd.startsWith("plugin:") &&
        !["set_playback_slot_volume", "set_playback_loudness_match_enabled", "load_references"].includes(cmd),
    );
}

export function stage(): string | null {
  return document.querySelector(".reference-player")?.getAttribute("data-stage") ?? null;
}

export async function bothLoaded(files: FakeEngine["files"] = {}) {
  const shell = installFakeShell();
  const engine = installFakeEngine(shell, files);
  const probe = renderCompare({
    request: { trackPath: "/music/mix.wav", referencePath: "/refs/ref.wav", mode: "reference" },
  });
  await settleFully();
  expect(stage()).toBe("workspace");
  return { shell, engine, probe };
}
