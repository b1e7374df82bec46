// A bridge subscription owned by an effect. The shell grants it later than the effect starts it,
// so the effect's cleanup may run first: it must still end the subscription once granted, and no
// event may reach the handler after it.
import type { UnlistenFn } from "./bridge";

/** Starts the subscription and answers the effect's cleanup; a refusal reaches `onRefused` only while it is wanted. */
export function subscribeForEffect<E>(
  listen: (handler: (event: E) => void) => Promise<UnlistenFn>,
  handler: (event: E) => void,
  onRefused: (error: unknown) => void = () => undefined,
): () => void {
  let ended = false;
  let stop: UnlistenFn | null = null;
  listen((event) => {
    if (!ended) {
      handler(event);
    }
  }).then(
    (unlisten) => {
      if (ended) {
        unlisten();
      } else {
        stop = unlisten;
      }
    },
    (error: unknown) => {
      if (!ended) {
        onRefused(error);
      }
    },
  );
  return () => {
    ended = true;
    stop?.();
  };
}
