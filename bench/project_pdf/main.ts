// Times the real project PDF builder in JavaScriptCore, the web view's engine, on the 60-version
// fixture, beside its anchor: plain pdf-lib drawing the very same text, lines and pages (recorded
// from the builder's own run) with the same font subset and shaping features. Reports the first
// build in the fresh engine apart (cold, as the first export after the app starts) and the longest
// stretch the builder holds the thread without yielding, which is what freezes the window.
// Rounds alternate between the contenders, so a busy machine slows them alike.
// Run through run.sh; arguments: font path, output PDF path, language, rounds.
import "./jscShims";
import { PDFDocument, PDFPage, type PDFFont } from "pdf-lib";
import fontkit from "@pdf-lib/fontkit";
import { REPORT_FONT_FEATURES } from "@ui/features/projects/pdfFont";
import { buildProjectPdf } from "@ui/features/projects/projectPdfReport";
// The same builder from another checkout when run.sh is given one, to time both in one process.
import { buildProjectPdf as buildBaseline } from "@baseline/features/projects/projectPdfReport";
import { sixtyVersionProject } from "./fixture";

declare const print: (...values: unknown[]) => void;
declare const readFile: (path: string, mode: "binary") => Uint8Array;
declare const writeFile: (path: string, data: Uint8Array) => number;
declare const preciseTime: () => number;

const [fontPath, outPath, language = "ru", roundsText = "5"] = (globalThis as unknown as { arguments: string[] }).arguments;
const rounds = Number(roundsText);
const fontBytes = readFile(fontPath, "binary");
const project = sixtyVersionProject();

type Call =
  | { kind: "page" }
  | { kind: "text"; text: string; options: Record<string, unknown> }
  | { kind: "line"; options: Record<string, unknown> };

/** Every page, text and line the builder draws, in order. */
function recordCalls(): { calls: Call[]; stop: () => void } {
  const calls: Call[] = [];
  const addPage = PDFDocument.prototype.addPage;
  const drawText = PDFPage.prototype.drawText;
  const drawLine = PDFPage.prototype.drawLine;
  PDFDocument.prototype.addPage = function (this: PDFDocument, ...args: Parameters<typeof addPage>) {
    calls.push({ kind: "page" });
    return addPage.apply(this, args);
  };
  PDFPage.prototype.drawText = function (this: PDFPage, text: string, options = {}) {
    calls.push({ kind: "text", text, options: { ...options } });
    return drawText.call(this, text, options);
  };
  PDFPage.prototype.drawLine = function (this: PDFPage, options) {
    calls.push({ kind: "line", options: { ...options } });
    return drawLine.call(this, options);
  };
  return {
    calls,
    stop: () => {
      PDFDocument.prototype.addPage = addPage;
      PDFPage.prototype.drawText = drawText;
      PDFPage.prototype.drawLine = drawLine;
    },
  };
}

/** The anchor: the recorded drawing replayed with nothing but pdf-lib, lines drawn as given. */
async function replay(calls: Call[]): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.registerFontkit(fontkit);
  const font: PDFFont = await doc.embedFont(fontBytes, { subset: true, features: REPORT_FONT_FEATURES });
  let page: PDFPage | null = null;
  for (const call of calls) {
    if (call.kind === "page") {
      page = doc.addPage([595.28, 841.89]);
    } else if (call.kind === "text") {
      const { x, y, size, color } = call.options as { x: number; y: number; size: number; color: never };
      page?.drawText(call.text, { x, y, size, color, font });
    } else {
      page?.drawLine(call.options as never);
    }
  }
  return doc.save({ useObjectStreams: true });
}

/** Wall time of one run and the longest gap between two turns of a heartbeat timer meanwhile. */
async function timed(run: () => Promise<Uint8Array>): Promise<{ seconds: number; longestBlock: number; bytes: Uint8Array }> {
  let running = true;
  let last = preciseTime();
  let longestBlock = 0;
  const beat = () => {
    const now = preciseTime();
    longestBlock = Math.max(longestBlock, now - last);
    last = now;
    if (running) {
      setTimeout(beat, 0);
    }
  };
  setTimeout(beat, 0);
  const start = preciseTime();
  const bytes = await run();
  const seconds = preciseTime() - start;
  running = false;
  longestBlock = Math.max(longestBlock, preciseTime() - last);
  return { seconds, longestBlock, bytes };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (seconds: number) => `${(seconds * 1000).toFixed(1)} ms`;

async function main(): Promise<void> {
  const recorder = recordCalls();
  const cold = await timed(() => buildProjectPdf(project, language, fontBytes));
  recorder.stop();
  const first = cold.bytes;
  writeFile(outPath, first);
  const pages = recorder.calls.filter((call) => call.kind === "page").length;
  const texts = recorder.calls.filter((call) => call.kind === "text").length;
  print(`fixture: ${project.versions.length} versions, language ${language}, ${pages} pages, ${texts} text draws, ${first.length} bytes`);

  print(`builder cold (first build in this engine): ${ms(cold.seconds)}, longest block ${ms(cold.longestBlock)}`);

  type Runs = { seconds: number; longestBlock: number }[];
  const contenders: { name: string; build: () => Promise<Uint8Array>; runs: Runs }[] = [
    { name: "builder", build: () => buildProjectPdf(project, language, fontBytes), runs: [] },
    { name: "anchor (plain pdf-lib, same drawing)", build: () => replay(recorder.calls), runs: [] },
  ];
  if (buildBaseline) {
    const baseline = buildBaseline;
    contenders.push({ name: "baseline builder", build: () => baseline(project, language, fontBytes), runs: [] });
  }
  for (let round = -1; round < rounds; round += 1) {
    for (const contender of contenders) {
      const run = await timed(contender.build);
      if (round >= 0) {
        contender.runs.push(run);
      }
    }
  }
  const seconds = (runs: Runs) => median(runs.map((run) => run.seconds));
  for (const { name, runs } of contenders) {
    const times = runs.map((run) => run.seconds);
    print(
      `${name}: median ${ms(seconds(runs))} (min ${ms(Math.min(...times))}, max ${ms(Math.max(...times))}), ` +
        `longest block ${ms(median(runs.map((run) => run.longestBlock)))} (median of ${runs.length})`,
    );
  }
  const [builder, anchor, baseline] = contenders;
  print(`builder / anchor: ${(seconds(builder.runs) / seconds(anchor.runs)).toFixed(2)}x`);
  if (baseline) {
    print(`baseline / builder: ${(seconds(baseline.runs) / seconds(builder.runs)).toFixed(2)}x`);
  }
}

main().catch((error: unknown) => {
  print(`failed: ${error instanceof Error ? `${error.message}\n${error.stack}` : String(error)}`);
});
