// Short sounds the page synthesises itself and plays through Web Audio, each in a context of its
// own that closes once the sound is over or when it is stopped.

export interface ScheduledPlayback {
  durationMs: number;
  stop: () => void;
}

type AudioContextConstructor = new () => AudioContext;

/** A fresh, resumed audio context; throws "Web Audio is unavailable." when the web view has none. */
export function openAudioContext(): AudioContext {
  const scope = globalThis as { AudioContext?: AudioContextConstructor; webkitAudioContext?: AudioContextConstructor };
  const Context = scope.AudioContext ?? scope.webkitAudioContext;
  if (!Context) {
    throw new Error("Web Audio is unavailable.");
  }
  const context = new Context();
  void context.resume().catch(() => undefined);
  return context;
}

export function closeAudioContext(context: AudioContext): void {
  void context.close().catch(() => undefined);
}

/**
 * The handle of sources already scheduled on `context`: the context closes after `durationMs`, or
 * on `stop`, which first silences every source that may still sound.
 */
export function scheduledPlayback(
  context: AudioContext,
  sources: readonly AudioScheduledSourceNode[],
  durationMs: number,
): ScheduledPlayback {
  let closed = false;
  const close = () => {
    if (!closed) {
      closed = true;
      closeAudioContext(context);
    }
  };
  const timer = setTimeout(close, durationMs);
  return {
    durationMs,
    stop: () => {
      clearTimeout(timer);
      for (const source of sources) {
        try {
          source.stop();
        } catch {
          // A source that already ended or never started has nothing to stop.
        }
      }
      close();
    },
  };
}
