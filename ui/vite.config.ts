import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";

const uiRoot = path.dirname(fileURLToPath(import.meta.url));

// The CMake build asks for its own output folder; a plain `npm run build` writes ui/dist.
const outDir = path.resolve(uiRoot, process.env.QUENBAR_UI_OUT_DIR || "dist");

function packageFile(packageName: string, file: string): string {
  return readFileSync(path.join(uiRoot, "node_modules", packageName, file), "utf8");
}

// Licence texts travel with the embedded assets: the interface font's lands in assets/ beside its
// font files, with a content tag in its name (packaging finds it by pattern); the icon set's at a
// fixed path. The PDF font's own licence is not emitted here: the PDF export imports it.
function bundledLicences(): Plugin {
  return {
    name: "quenbar-bundled-licences",
    apply: "build",
    generateBundle() {
      this.emitFile({
        type: "asset",
        name: "OFL-Noto-Sans.txt",
        source: packageFile("@fontsource/noto-sans", "LICENSE"),
      });
      this.emitFile({
        type: "asset",
        fileName: "licenses/lucide.txt",
        source: packageFile("lucide-react", "LICENSE"),
      });
    },
  };
}

export default defineConfig({
  base: "/",
  plugins: [react(), bundledLicences()],
  build: {
    outDir,
    emptyOutDir: true,
    // Everything is a file of its own: the page runs under a CSP without data: or inline sources.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: "es2022",
  },
  test: {
    setupFiles: ["./vitest.setup.ts"],
    restoreMocks: true,
    // Whole-workspace tests mount lazily loaded modules under jsdom; on a loaded machine they can
    // pass the 5 s default without anything being wrong.
    testTimeout: 30_000,
    // A DOM costs most of a test file's start-up, so only component tests (.test.tsx) get one; a
    // .test.ts file that needs it says so with a `// @vitest-environment jsdom` first line.
    projects: [
      { extends: true, test: { name: "logic", environment: "node", include: ["src/**/*.test.ts"] } },
      { extends: true, test: { name: "components", environment: "jsdom", include: ["src/**/*.test.tsx"] } },
    ],
  },
});
