// Development stand-in for the desktop shell's message handler, for looking at the interface in
// a plain browser. Not part of the build: dev/serve-harness.sh injects it into a copy of the page.
(function () {
  const params = new URLSearchParams(location.search);
  const settings = {
    language: params.get("lang") || "ru",
    activeSection: "analyzer",
    interfaceDensity: params.get("density") || "comfortable",
    reduceMotion: params.get("motion") === "reduce",
    showTechnicalDetailsByDefault: false,
    onboardingVersion: 5,
    referencePlayer: { trackAVolume: 1, referenceBVolume: 1, loudnessMatchEnabled: false },
  };
  const files = {
    "/home/producer/Music/Midnight Drive (master v3).wav": {
      fileName: "Midnight Drive (master v3).wav", extension: "wav", format: "wav", formatLabel: "WAV",
      codec: "PCM 24-bit", fileSizeBytes: 48502123, durationSeconds: 183.2667, sampleRate: 44100,
      channels: 2, bitDepth: 24, sampleFrames: 8082061,
    },
    "/home/producer/Music/Skyline demo.mp3": {
      fileName: "Skyline demo.mp3", extension: "mp3", format: "mp3", formatLabel: "MP3",
      codec: "MPEG-1 Layer III 320 kbps", fileSizeBytes: 7340032, durationSeconds: 201.4, sampleRate: 48000,
      channels: 2, bitDepth: null, sampleFrames: 9667200,
    },
    "/home/producer/Music/Stems/Bass bounce.flac": {
      fileName: "Bass bounce.flac", extension: "flac", format: "flac", formatLabel: "FLAC",
      codec: "FLAC 16-bit", fileSizeBytes: 1536, durationSeconds: null, sampleRate: 96000,
      channels: 1, bitDepth: 16, sampleFrames: null,
    },
  };
  let recent = params.get("recent") === "0" ? [] : Object.keys(files).map((path, i) => ({ path, addedAtMs: 1700000000000 - i }));
  let session = { activePath: params.get("session") || null };
  const commands = {
    load_settings: () => settings,
    save_settings: (args) => Object.assign(settings, args.settings),
    load_current_session: () => session,
    clear_current_session: () => (session = { activePath: null }),
    load_recent_files: () => recent,
    add_recent_file: (args) => {
      recent = [{ path: args.path, addedAtMs: Date.now() }, ...recent.filter((r) => r.path !== args.path)];
      return recent;
    },
    open_recent_file: (args) => (session = { activePath: args.path }),
    inspect_audio_file: (args) => {
      const info = files[args.path];
      if (!info) throw "Unsupported audio extension 'txt'. Supported: wav, wave, aif, aiff, flac, mp3.";
      return Object.assign({ path: args.path }, info);
    },
    "plugin:dialog|open": () => (params.get("dialog") === "txt" ? "/home/producer/notes.txt" : Object.keys(files)[0]),
    "plugin:event|listen": () => null,
    "plugin:event|unlisten": () => null,
    "plugin:event|ready": () => null,
    "plugin:window|destroy": () => null,
  };
  window.webkit = {
    messageHandlers: {
      quenbar: {
        postMessage(message) {
          return new Promise((resolve) => {
            setTimeout(() => {
              const handler = commands[message.cmd];
              if (!handler) return resolve({ err: "unknown command " + message.cmd });
              try {
                resolve({ ok: handler(message.args) ?? null });
              } catch (error) {
                resolve({ err: String(error) });
              }
            }, 5);
          });
        },
      },
    },
  };
})();
