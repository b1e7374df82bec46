// Bundles main.ts with the interface's own rolldown into one module for jsc.
// Usage: node bundle.mjs <ui folder> <output file>
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const [uiDir, outFile] = process.argv.slice(2).map((arg) => path.resolve(arg));
const here = path.dirname(fileURLToPath(import.meta.url));
const requireFromUi = createRequire(path.join(uiDir, "package.json"));
const { rolldown } = await import(pathToFileURL(requireFromUi.resolve("rolldown")).href);

const bundle = await rolldown({
  input: path.join(here, "main.ts"),
  platform: "neutral",
  resolve: {
    alias: { "@ui": path.join(uiDir, "src") },
    modules: [path.join(uiDir, "node_modules"), "node_modules"],
    mainFields: ["module", "main"],
  },
  transform: { target: "es2022" },
});
await bundle.write({ file: outFile, format: "esm", minify: true, codeSplitting: false });
await bundle.close();
