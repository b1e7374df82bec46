import { afterEach } from "vitest";

// Files under the node environment have no DOM to clean, and skip loading the testing library.
if (typeof window !== "undefined") {
  const { cleanup } = await import("@testing-library/react");
  afterEach(() => {
    cleanup();
    delete (window as { webkit?: unknown }).webkit;
  });
}
