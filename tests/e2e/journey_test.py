"""The first journey through the real application: the window opens on the page under its
content security policy, commands answer through the bridge (and bad calls are refused),
an event sent from a worker thread reaches the page, local storage survives a restart, and
closing the window ends the process with status 0.

Run through tests/e2e/run (Xvfb, a private data folder and WebKitWebDriver)."""

import json
import os
import struct
import subprocess
import sys
import time
import unittest
import wave

from harness import Harness

APP = os.environ.get("QUENBAR_E2E_APP", "")

# Calls the native bridge directly and hands back the reply envelope (or the rejection).
POST = """
const done = arguments[arguments.length - 1];
const message = arguments[0];
window.webkit.messageHandlers.quenbar.postMessage(message).then(
  (reply) => done({ reply: typeof reply === 'string' ? JSON.parse(reply) : reply }),
  (error) => done({ rejected: String(error && error.message || error) }));
"""

ROOT_RENDERED = "const root = document.getElementById('root'); return !!root && root.childElementCount > 0;"


def write_wav(path, seconds=2.0, rate=44100):
    import math
    frames = int(seconds * rate)
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        samples = bytearray()
        for i in range(frames):
            value = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
            samples += struct.pack("<hh", value, value)
        out.writeframes(bytes(samples))


class Journey(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.session, cls.app_run = cls.harness.start()

    @classmethod
    def tearDownClass(cls):
        cls.session.delete()
        cls.harness.close()

    def post(self, message):
        return self.session.execute_async(POST, message)

    def invoke(self, cmd, args=None):
        return self.post({"cmd": cmd, "args": {} if args is None else args})

    def assert_refused(self, answer, kind, *phrases):
        self.assertIn("reply", answer, answer)
        self.assertIn("err", answer["reply"], answer)
        self.assertEqual(answer["reply"].get("kind"), kind, answer)
        for phrase in phrases:
            self.assertIn(phrase, answer["reply"]["err"])

    def test_1_window_opens_on_the_page_under_its_policy(self):
        self.session.wait_for(ROOT_RENDERED, timeout=30)
        self.assertEqual(self.session.title(), "Quenbar")
        rect = self.session.window_rect()
        self.assertEqual((rect["width"], rect["height"]), (1120, 720))
        smallest = self.session.post("/window/rect", {"width": 500, "height": 400})
        self.assertEqual((smallest["width"], smallest["height"]), (900, 600))
        self.session.post("/window/rect", {"width": 1120, "height": 720})
        self.assertTrue(self.session.execute("return location.href.startsWith('quenbar://app/')"))
        # The policy is in force: the page may not evaluate strings as code.
        self.assertEqual(
            self.session.execute("try { eval('1'); return 'allowed'; } catch (e) { return e.name; }"),
            "EvalError")
        # Headers reach the page: the policy on the page, the types on the assets.
        headers = self.session.execute_async("""
            const done = arguments[arguments.length - 1];
            const script = document.querySelector('script[type=module]').getAttribute('src');
            Promise.all([fetch('/index.html'), fetch(script), fetch('/no/such/page')]).then(
              ([page, module, unknown]) => done({
                pagePolicy: page.headers.get('content-security-policy'),
                pageType: page.headers.get('content-type'),
                moduleType: module.headers.get('content-type'),
                modulePolicy: module.headers.get('content-security-policy'),
                nosniff: module.headers.get('x-content-type-options'),
                unknownType: unknown.headers.get('content-type'),
              }), (e) => done({ error: String(e) }));
        """)
        self.assertIn("frame-ancestors 'none'", headers["pagePolicy"], headers)
        self.assertEqual(headers["pageType"], "text/html")
        self.assertEqual(headers["moduleType"], "text/javascript")
        self.assertIsNone(headers["modulePolicy"])
        self.assertEqual(headers["nosniff"], "nosniff")
        self.assertEqual(headers["unknownType"], "text/html")

    def test_1b_the_view_stays_on_the_applications_own_pages(self):
        self.assertIsNone(self.session.execute("return window.open('quenbar://app/index.html')"))
        self.session.execute("setTimeout(() => { location.href = 'https://example.com/'; }, 0)")
        time.sleep(1)
        self.assertTrue(self.session.execute("return location.href.startsWith('quenbar://app/')"))
        self.assertTrue(self.session.execute(ROOT_RENDERED))

    def test_2_a_command_answers_through_the_bridge(self):
        answer = self.invoke("cancel_audio_analysis", {"jobId": "analysis-1"})
        self.assertEqual(answer, {"reply": {"ok": False}})
        self.assertEqual(self.invoke("plugin:window|scale_factor"), {"reply": {"ok": 1}})

    def test_3_bad_calls_are_refused_with_a_clear_text(self):
        huge = "x" * (73 * 1024 * 1024)
        cases = [
            ({"cmd": "no_such_command", "args": {}}, "unknown-command", ["command no_such_command not found"]),
            ({"cmd": "Cancel_audio_analysis", "args": {"jobId": "a"}}, "unknown-command",
             ["Cancel_audio_analysis", "not found"]),
            (42, "invalid-arguments", ["malformed bridge message"]),
            ({"args": {}}, "invalid-arguments", ["malformed bridge message"]),
            ({"cmd": "cancel_audio_analysis", "args": [1, 2]}, "invalid-arguments",
             ["cancel_audio_analysis", "JSON object"]),
            ({"cmd": "cancel_audio_analysis", "args": "jobId"}, "invalid-arguments",
             ["cancel_audio_analysis", "JSON object"]),
            ({"cmd": "cancel_audio_analysis", "args": {}}, "invalid-arguments", ["cancel_audio_analysis", "jobId"]),
            ({"cmd": "cancel_audio_analysis", "args": {"jobId": 7}}, "invalid-arguments",
             ["cancel_audio_analysis", "jobId"]),
            ({"cmd": "cancel_audio_analysis", "args": {"jobId": huge}}, "invalid-arguments",
             ["cancel_audio_analysis", "too large"]),
            ({"cmd": "plugin:window|set_title", "args": {"title": "x"}}, "not-permitted", ["not allowed"]),
            ({"cmd": "inspect_audio_file", "args": {"path": "/music/take.ogg"}}, "unsupported-audio-extension",
             ["'ogg'"]),
        ]
        for message, kind, phrases in cases:
            with self.subTest(message=str(message)[:80]):
                self.assert_refused(self.post(message), kind, *phrases)
        # Nothing else happened: the page still answers.
        self.assertEqual(self.invoke("cancel_audio_analysis", {"jobId": "a"}), {"reply": {"ok": False}})

    def test_3b_the_largest_pdf_crosses_the_bridge_whole(self):
        # 16 MiB of bytes that all take four characters ("255,"), built in the page as the
        # PDF export hands them over: a plain array of numbers.
        path = self.harness.path("largest.pdf")
        self.session.post("/timeouts", {"script": 300000})
        answer = self.session.driver.request("POST", self.session._path("/execute/async"), {"script": """
            const done = arguments[arguments.length - 1];
            const size = 16 * 1024 * 1024;
            const bytes = new Array(size).fill(255);
            [37, 80, 68, 70, 45].forEach((b, i) => { bytes[i] = b; });
            const started = performance.now();
            window.webkit.messageHandlers.quenbar.postMessage(
              { cmd: "save_pdf_report", args: { path: arguments[0], bytes } }).then(
              (reply) => done({ reply: typeof reply === 'string' ? JSON.parse(reply) : reply, ms: performance.now() - started }),
              (error) => done({ rejected: String(error) }));
        """, "args": [path]}, timeout=320)
        self.session.post("/timeouts", {"script": 30000})
        self.assertEqual(answer.get("reply"), {"ok": path}, str(answer)[:300])
        self.assertEqual(os.path.getsize(path), 16 * 1024 * 1024)
        with open(path, "rb") as written:
            self.assertEqual(written.read(8), b"%PDF-\xff\xff\xff")
        print(f"\nsave_pdf_report, 16 MiB through the bridge: {answer['ms']:.0f} ms", file=sys.stderr)

    def test_4_progress_of_an_analysis_reaches_the_page_from_its_worker_thread(self):
        wav = self.harness.path("tone.wav")
        write_wav(wav)
        collected = self.session.execute_async("""
            const [command, args, done] = arguments;
            const progress = [];
            const listener = (e) => {
              if (e.detail.event === 'analysis-progress' && e.detail.payload.jobId === args.jobId) {
                progress.push(e.detail.payload.progress);
              }
            };
            window.addEventListener('quenbar:event', listener);
            window.webkit.messageHandlers.quenbar.postMessage({ cmd: command, args }).then((reply) => {
              setTimeout(() => { window.removeEventListener('quenbar:event', listener);
                done({ reply: typeof reply === 'string' ? JSON.parse(reply) : reply, progress }); }, 200);
            });
        """, "analyze_audio_file", {"jobId": "analysis-e2e", "path": wav})
        self.assertIsInstance(collected["reply"].get("ok"), dict, collected)
        progress = collected["progress"]
        self.assertGreaterEqual(len(progress), 2, collected)
        self.assertEqual(progress[0], 0)
        self.assertEqual(progress[-1], 1)
        self.assertEqual(progress, sorted(progress))

    def test_5_native_dialogs_answer_from_the_test_queue(self):
        self.harness.queue_dialog_answers(json.dumps("/music/mix.wav"), "null", "true")
        options = {"multiple": False, "directory": False, "filters": [
            {"name": "Audio", "extensions": ["wav", "wave", "aif", "aiff", "flac", "mp3"]}]}
        self.assertEqual(self.invoke("plugin:dialog|open", {"options": options}),
                         {"reply": {"ok": "/music/mix.wav"}})
        self.assertEqual(self.invoke("plugin:dialog|save", {"options": {"defaultPath": "r.html"}}),
                         {"reply": {"ok": None}})
        self.assertEqual(self.invoke("plugin:dialog|confirm", {"message": "Delete?"}),
                         {"reply": {"ok": True}})
        # An empty queue dismisses.
        self.assertEqual(self.invoke("plugin:dialog|confirm", {"message": "Again?"}),
                         {"reply": {"ok": False}})
        log = [json.loads(line) for line in self.harness.dialog_log().splitlines()]
        self.assertEqual([entry["kind"] for entry in log], ["open", "save", "confirm", "confirm"])
        self.assertEqual(log[0]["request"], options)
        self.assertEqual(log[2]["request"]["message"], "Delete?")

    def test_6_closing_the_window_ends_the_process_with_status_0(self):
        self.session.execute("localStorage.setItem('quenbar.e2e.kept', 'from the first run')")
        # The page takes the close request, answers a question first, then destroys its window.
        self.session.execute_async("""
            const done = arguments[arguments.length - 1];
            const post = (cmd, args) => window.webkit.messageHandlers.quenbar.postMessage({ cmd, args });
            // Ahead of the interface's own close flow, which never sees this request.
            window.addEventListener('quenbar:event', (e) => {
              if (e.detail.event !== 'window:close-requested') return;
              e.stopImmediatePropagation();
              post('plugin:dialog|confirm', { message: 'closing' })
                .then(() => post('plugin:window|destroy', {}));
            }, { capture: true });
            post('plugin:event|listen', { event: 'window:close-requested' }).then(() => done(true));
        """)
        try:
            self.session.close_window()
        except Exception:
            pass  # the process may be gone before the driver answers
        self.assertEqual(self.app_run.exit_status(), 0, self.app_run.output()[-2000:])
        self.assertIn('"message":"closing"', self.harness.dialog_log())
        self.assertNotRegex(self.app_run.output(), r"(?i)content security policy|refused to")

    def test_7_storage_survives_a_restart_and_a_silent_page_cannot_keep_the_window(self):
        session, run = self.harness.start()
        try:
            session.wait_for(ROOT_RENDERED, timeout=30)
            self.assertEqual(session.execute("return localStorage.getItem('quenbar.e2e.kept')"),
                             "from the first run")
            if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
                # A second launch presents the first window and ends at once.
                second = subprocess.run([self.harness.app], timeout=30, capture_output=True)
                self.assertEqual(second.returncode, 0, second.stderr)
                self.assertEqual(len(session.get("/window/handles")), 1)
            # The page takes close requests but never answers them.
            session.execute_async("""
                const done = arguments[arguments.length - 1];
                window.addEventListener('quenbar:event', (e) => {
                  if (e.detail.event === 'window:close-requested') e.stopImmediatePropagation();
                }, { capture: true });
                window.webkit.messageHandlers.quenbar.postMessage(
                  { cmd: 'plugin:event|listen', args: { event: 'window:close-requested' } }).then(done);
            """)
            started = time.monotonic()
            try:
                session.close_window()
            except Exception:
                pass
        except Exception:
            session.delete()
            raise
        self.assertEqual(run.exit_status(timeout=30), 0, run.output()[-2000:])
        self.assertGreaterEqual(time.monotonic() - started, 7)


class StartUp(unittest.TestCase):
    def test_a_shell_that_cannot_start_ends_the_process_with_status_101(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([APP], env=env, timeout=60, capture_output=True, text=True)
        self.assertEqual(result.returncode, 101, result.stderr)
        self.assertIn("failed to run Quenbar application: ", result.stderr)


if __name__ == "__main__":
    if not APP:
        sys.exit("QUENBAR_E2E_APP names the test build of the application")
    result = unittest.main(exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
