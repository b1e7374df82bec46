// The jsc shell has setTimeout but no clearTimeout, which a bundled process.nextTick shim calls
// after each turn; in the web view both exist. Imported first.
const scope = globalThis as { clearTimeout?: (id: unknown) => void };
if (typeof scope.clearTimeout !== "function") {
  scope.clearTimeout = () => {};
}
