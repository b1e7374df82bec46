// Runs the core's real commands through quenbar-invoke (QUENBAR_INVOKE names it; `make test`
// sets it) for the contract tests (commands.*.contract.test.ts), which check every answer and
// progress event against the page's own records. Each test file has a data folder of its own, so
// the files run side by side.
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, expect } from "vitest";
import { jobProgressEventSchema } from "../records/audio";
import { commandAnswerSchemas, type CoreCommandName } from "./commandSchemas";
import type { CommandAnswer, CommandArgs } from "../platform/commands";

export const invokeTool = process.env.QUENBAR_INVOKE ?? "";

export interface ToolRun {
  answer: unknown;
  events: { name: string; payload: unknown }[];
}

let workDir = "";
export function runTool(cmd: string, args: object, env: NodeJS.ProcessEnv = {}): Promise<ToolRun> {
  return new Promise((resolve, reject) => {
    execFile(
      invokeTool,
      [cmd, JSON.stringify(args)],
      { env: { ...process.env, XDG_DATA_HOME: path.join(workDir, "data"), ...env }, maxBuffer: 64 << 20 },
      (error, stdout, stderr) => {
        if (error) {
          reject(new Error(`${cmd} failed: ${stderr.trim() || error.message}`));
          return;
        }
        const lines = stdout.trimEnd().split("\n");
        const events = lines.slice(0, -1).map((line) => {
          const [, name = "", payload = "null"] = /^event (\S+) (.*)$/.exec(line) ?? [];
          return { name, payload: JSON.parse(payload) as unknown };
        });
        resolve({ answer: JSON.parse(lines.at(-1) ?? "null") as unknown, events });
      },
    );
  });
}

/** Runs one command and parses its answer with the schema the command map pairs it with. */
export async function invokeChecked<C extends CoreCommandName>(
  cmd: C,
  args: CommandArgs<C>,
  env: NodeJS.ProcessEnv = {},
): Promise<{ answer: CommandAnswer<C>; events: ToolRun["events"] }> {
  const run = await runTool(cmd, args, env);
  const parsed = commandAnswerSchemas[cmd].safeParse(run.answer);
  if (!parsed.success) {
    throw new Error(`${cmd} answered outside its record: ${parsed.error.message}`);
  }
  return { answer: parsed.data, events: run.events };
}

/** A 16-bit stereo WAV: a tone with a click on every beat at 120 BPM. */
export function writeWav(file: string, seconds: number, toneHz: number): string {
  const rate = 44100;
  const frames = Math.round(seconds * rate);
  const data = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; i += 1) {
    const beatPhase = (i % (rate / 2)) / rate;
    const click = beatPhase < 0.01 ? 0.5 * Math.exp(-beatPhase * 400) : 0;
    const sample = 0.3 * Math.sin((2 * Math.PI * toneHz * i) / rate) + click;
    const value = Math.round(Math.max(-1, Math.min(1, sample)) * 32767);
    data.writeInt16LE(value, i * 4);
    data.writeInt16LE(value, i * 4 + 2);
  }
  const header = Buffer.alloc(44);
  header.write("RIFF", 0, "ascii");
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVEfmt ", 8, "ascii");
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(2, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 4, 28);
  header.writeUInt16LE(4, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36, "ascii");
  header.writeUInt32LE(data.length, 40);
  writeFileSync(file, Buffer.concat([header, data]));
  return file;
}

export function expectProgressEvents(events: ToolRun["events"], name: string, jobId: string) {
  const progress = events.filter((event) => event.name === name);
  expect(progress.length).toBeGreaterThan(0);
  for (const event of progress) {
    expect(jobProgressEventSchema.parse(event.payload).jobId).toBe(jobId);
  }
}

export interface ContractFolder {
  workDir: string;
  track: string;
  reference: string;
}

/** The file's data folder, with an audio folder holding an 8 s track and a 3 s reference. */
function openContractFolder(): ContractFolder {
  workDir = mkdtempSync(path.join(tmpdir(), "quenbar-contract-"));
  mkdirSync(path.join(workDir, "audio"));
  const track = writeWav(path.join(workDir, "audio", "track.wav"), 8, 220);
  const reference = writeWav(path.join(workDir, "audio", "reference.wav"), 3, 330);
  return { workDir, track, reference };
}

function closeContractFolder(): void {
  rmSync(workDir, { recursive: true, force: true });
}

/** The suite's data folder, opened before its first test and removed after its last; read it in the tests. */
export function suiteContractFolder(): Readonly<ContractFolder> {
  const folder: ContractFolder = { workDir: "", track: "", reference: "" };
  beforeAll(() => {
    Object.assign(folder, openContractFolder());
  });
  afterAll(closeContractFolder);
  return folder;
}
