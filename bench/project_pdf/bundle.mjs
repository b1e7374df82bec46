// Bundles main.ts with the interface's own rolldown into one module for jsc.
// Usage: node bundle.mjs <ui folder> <output file> [baseline ui folder]
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const [uiDir, outFile, baselineDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const here = path.dirname(fileURLToPath(import.meta.url));
const requireFromUi = createRequire(path.join(uiDir, "package.json"));
const { rolldown } = await import(pathToFileURL(requireFromUi.resolve("rolldown")).href);

// Without a baseline, "@baseline/..." is a module whose builder is null.
const baseline = {
  name: "baseline",
  resolveId(source) {
    if (source.startsWith("@baseline/") && !baselineDir) {
      return "\0no-baseline";
    }
    return null;
  },
  load(id) {
    return id === "\0no-baseline" ? "export const buildProjectPdf = null;" : null;
  },
};

const bundle = await rolldown({
  input: path.join(here, "main.ts"),
  plugins: [baseline],
  platform: "neutral",
  resolve: {
    alias: { "@ui": path.join(uiDir, "src"), ...(baselineDir ? { "@baseline": path.join(baselineDir, "src") } : {}) },
    modules: [path.join(uiDir, "node_modules"), "node_modules"],
    mainFields: ["module", "main"],
  },
  transform: { target: "es2022" },
});
await bundle.write({ file: outFile, format: "esm", minify: true, codeSplitting: false });
await bundle.close();
