"""Track Check in the real application: a track checked against streaming with its verdict,
problem map and musical panel; both reports exported through the save dialog; the history
cleared only after yes and filled again from a JSON backup; clipped, mono 32 kHz, MP3 and
corrupt files; and the stored check following a change of language.

The tests run in order and share one application run.
Run through tests/e2e/run APP track_check_journey_test.py [OUT_DIR for screenshots]."""

import json
import math
import os
import struct
import subprocess
import sys
import unittest
import wave

from harness import Harness
from page import Page, close_app
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HOSTILE_NAME = 'Мой трек <b>&"\'.wav'
SIZES = [(1120, 720), (900, 600)]


def write_pcm_wav(path, rate, channels, width, frames):
    """frames: an iterable of per-channel float tuples in -1..1 (clipped to full scale)."""
    limit = (1 << (8 * width - 1)) - 1
    data = bytearray()
    for frame in frames:
        for value in frame:
            sample = max(-limit - 1, min(limit, int(round(value * limit))))
            data += struct.pack("<i", sample)[:width]
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(width)
        out.setframerate(rate)
        out.writeframes(bytes(data))


def two_level_track(path):
    """12 s of 24-bit stereo at 48 kHz: two halves about 8 dB apart, near -14 LUFS in all."""
    rate = 48000
    loud, quiet = 0.36, 0.36 * 10 ** (-8 / 20)

    def frames():
        for i in range(12 * rate):
            level = loud if i < 6 * rate else quiet
            t = i / rate
            left = level * (0.8 * math.sin(2 * math.pi * 220 * t) + 0.2 * math.sin(2 * math.pi * 1760 * t))
            right = level * (0.8 * math.sin(2 * math.pi * 220 * t + 0.3) + 0.2 * math.sin(2 * math.pi * 1320 * t))
            yield (left, right)

    write_pcm_wav(path, rate, 2, 3, frames())


def clipped_square(path):
    rate = 44100
    write_pcm_wav(path, rate, 2, 2, ((1.2, 1.2) if (i // 50) % 2 else (-1.2, -1.2) for i in range(4 * rate)))


def mono_32k(path):
    rate = 32000
    write_pcm_wav(path, rate, 1, 2, ((0.3 * math.sin(2 * math.pi * 330 * i / rate),) for i in range(5 * rate)))


class TrackCheckJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.environ["LANG"] = "en_US.UTF-8"
        cls.harness = Harness(APP)
        folder = cls.harness.path("треки")
        os.makedirs(folder)
        cls.folder = folder
        cls.track = os.path.join(folder, HOSTILE_NAME)
        two_level_track(cls.track)
        cls.session, cls.app_run = cls.harness.start()
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()
        # A click may land while the page is still rendering: open the section until it is there.
        for _ in range(3):
            cls.page.open_section("settings")
            try:
                cls.session.wait_for("return document.querySelector('.workspace-body')?.dataset.section === 'settings';",
                                     15, 0.1)
                break
            except WebDriverError:
                continue
        cls.page.click(cls.page.button_in_group("Язык приложения", "English"))
        cls.page.wait_for_text("h1#workspace-title", "Settings")

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            close_app(cls.session, cls.app_run)
        cls.harness.close()

    # ---- helpers
    def choose_file(self, path):
        self.open_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(path))
        self.page.click(self.page.find(css="button.drop-zone[data-tour=check-file]", timeout=30))
        self.session.wait_for(
            "const t = document.querySelector('.intake-details .ui-disclosure__title');"
            "return !!t && t.textContent === arguments[0];", 20, 0.1, os.path.basename(path))

    def check(self, timeout=120):
        """Presses Check Track and waits until the check is stored and shown, or has failed."""
        import time
        stored = len(self.history())
        self.page.click(self.page.find(css="button.analyze-button"))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.session.execute(
                "const panel = document.querySelector('.check-results-panel');"
                "if (!panel || panel.querySelector('[role=progressbar]')) return null;"
                "if (panel.querySelector('.assessment-score')) return 'result';"
                "return panel.querySelector('.check-message') ? 'message' : null;")
            if shown == "message" or (shown == "result" and len(self.history()) > stored):
                return shown
            time.sleep(0.2)
        raise AssertionError(f"the check did not end: {self.page.text('.check-results-panel')!r}")

    def open_section(self, section):
        """Opens a section and waits until its view is there (a click may land mid-render)."""
        for _ in range(3):
            self.page.open_section(section)
            try:
                self.session.wait_for("return document.querySelector('.workspace-body')?.dataset.section === arguments[0];",
                                      10, 0.1, section)
                return
            except WebDriverError:
                continue
        raise AssertionError(f"{section} did not open")

    def shown_verdict(self):
        try:
            self.session.wait_for("return !!document.querySelector('.assessment-panel .assessment-score');", 10, 0.1)
        except WebDriverError:
            return None
        return self.session.execute("""
            const panel = document.querySelector('.assessment-panel');
            if (!panel) return null;
            const ring = panel.querySelector('.assessment-score').getAttribute('aria-label');
            return { status: panel.dataset.status, score: Number(/([0-9]+[.,][0-9])/.exec(ring)[1].replace(',', '.')),
                     text: panel.textContent };""")

    def history(self):
        return self.page.invoke("load_analysis_history")

    def open_history(self):
        self.session.execute("""
            const panel = document.querySelector('details.analysis-history');
            panel.open = true;
            for (const entry of panel.querySelectorAll('details.analysis-history-entry')) entry.open = true;""")

    def history_message(self, expected, timeout=20):
        self.page.wait_for_text(".analysis-history-message", expected, timeout)

    def export(self, button, answer):
        self.open_history()
        self.session.execute("document.querySelector('details.history-export-menu').open = true;")
        self.harness.queue_dialog_answers(json.dumps(answer))
        self.page.click(self.page.find(
            xpath=f"//details[contains(@class,'history-export-menu')]//button[normalize-space()='{button}']"))

    def wait_for_dialogs(self, kind, count, timeout=10):
        """Until the shell has been asked for that many dialogs of the kind, then a moment more."""
        import time
        deadline = time.monotonic() + timeout
        while sum(json.loads(line)["kind"] == kind for line in self.harness.dialog_log().splitlines()) < count:
            if time.monotonic() > deadline:
                raise AssertionError(f"no {kind} dialog was asked")
            time.sleep(0.1)
        time.sleep(0.5)

    def assessment_of(self, entry):
        """The interface's own assessment code run on the analysis the core returned."""
        bundle = self.harness.path("assess_cli.mjs")
        if not os.path.exists(bundle):
            subprocess.run([os.path.join(ROOT, "ui", "node_modules", ".bin", "rolldown"),
                            os.path.join(ROOT, "tests", "e2e", "assess_cli.ts"), "--platform", "node",
                            "--format", "esm", "--file", bundle], check=True, capture_output=True, cwd=os.path.join(ROOT, "ui"))
        request = {"analysis": entry["analysis"], "audioInfo": entry["fileInfo"], "targetId": entry["targetId"]}
        done = subprocess.run(["node", bundle], input=json.dumps(request), capture_output=True, text=True, check=True)
        return json.loads(done.stdout)

    def shoot(self, name):
        if not SHOTS:
            return
        os.makedirs(SHOTS, exist_ok=True)
        self.page.wait_until_settled()
        for width, height in SIZES:
            self.session.post("/window/rect", {"width": width, "height": height})
            self.session.wait_for("return innerWidth === arguments[0]", 10, 0.05, width)
            self.page.wait_until_settled()
            self.session.screenshot(os.path.join(SHOTS, f"{name}-{width}x{height}.png"))
            for part in ("assessment-panel", "check-additional-results", "analysis-history"):
                self.session.execute(
                    "const el = document.querySelector('.' + arguments[0]); if (el) el.scrollIntoView();", part)
                self.page.wait_until_settled()
                self.session.screenshot(os.path.join(SHOTS, f"{name}-{width}x{height}-{part}.png"))
        self.session.post("/window/rect", {"width": SIZES[0][0], "height": SIZES[0][1]})

    # ---- journeys
    def test_1_a_track_checked_against_streaming(self):
        self.choose_file(self.track)
        self.assertEqual(self.page.attribute(self.page.find(css=".check-setup select"), "value"), "streaming")
        self.check()
        verdict = self.shown_verdict()
        self.assertIsNotNone(verdict, self.page.text(".check-results-panel"))
        [entry] = self.history()
        self.assertEqual(entry["path"], self.track)
        self.assertEqual(entry["fileName"], HOSTILE_NAME)
        self.assertAlmostEqual(entry["analysis"]["integratedLufs"], -14, delta=1.5)
        self.assertLess(entry["analysis"]["truePeakDbtp"], -1.5)
        expected = self.assessment_of(entry)
        self.assertEqual((verdict["score"], verdict["status"]), (round(expected["score"], 1), expected["status"]))
        self.assertEqual((entry["score"], entry["status"]), (expected["score"], expected["status"]))
        self.session.execute("document.querySelector('.check-additional-results').open = true;")
        self.assertTrue(self.session.execute("return !!document.querySelector('.problem-map .problem-map-timeline');"))
        self.assertTrue(self.session.execute("return !!document.querySelector('.musical-inspector .musical-inspector-grid');"))
        self.history_message("Result saved to local history")
        self.shoot("en-result")

    def test_2_reports_exported_history_cleared_and_imported(self):
        html_path = self.harness.path("export/report")  # no extension: the page adds it
        os.makedirs(os.path.dirname(html_path), exist_ok=True)
        self.export("HTML Report", html_path)
        self.history_message(f"Report saved: {html_path}.html")
        with open(html_path + ".html", encoding="utf-8") as file:
            html = file.read()
        escaped = "Мой трек &lt;b&gt;&amp;&quot;&#039;.wav"
        self.assertNotIn("<script", html.lower())
        self.assertNotIn("<b>", html)
        self.assertIn(f"<title>{escaped} — Quenbar</title>", html)
        self.assertIn(f"<h1>{escaped}</h1>", html)
        self.assertNotIn(self.folder, html)
        [request] = [json.loads(line)["request"] for line in self.harness.dialog_log().splitlines()
                     if json.loads(line)["kind"] == "save"]
        self.assertEqual(request["defaultPath"], "Мой-трек-b-quenbar-report.html")
        self.assertEqual(request["filters"], [{"name": "HTML", "extensions": ["html"]}])

        json_path = self.harness.path("export/backup.json")
        self.export("JSON Backup", json_path)
        self.history_message(f"Report saved: {json_path}")
        with open(json_path, encoding="utf-8") as file:
            report = json.load(file)
        self.assertEqual(report["privacy"], {"localPathIncluded": False})
        self.assertIsNone(report["entry"]["path"])
        self.assertIsNone(report["entry"]["fileInfo"]["path"])
        stored = self.history()[0]

        self.harness.queue_dialog_answers("false")
        self.page.click(self.page.find(xpath="//button[normalize-space()='Clear History']"))
        self.wait_for_dialogs("confirm", 1)
        self.assertEqual(len(self.history()), 1)
        self.assertEqual(self.page.text(".analysis-history-message"), f"Report saved: {json_path}")
        self.harness.queue_dialog_answers("true")
        self.page.click(self.page.find(xpath="//button[normalize-space()='Clear History']"))
        self.history_message("Check history cleared")
        self.assertEqual(self.history(), [])
        self.page.wait_for_text(".analysis-history-empty", "No saved checks yet")

        self.harness.queue_dialog_answers(json.dumps(json_path))
        self.page.click(self.page.find(xpath="//button[normalize-space()='Import JSON']"))
        self.history_message("Report imported to local history")
        [imported] = self.history()
        self.assertEqual(imported["path"], "quenbar-report://" + "%D0%9C%D0%BE%D0%B9%20%D1%82%D1%80%D0%B5%D0%BA%20%3Cb%3E%26%22'.wav")
        self.assertEqual(imported["score"], stored["score"])
        self.open_history()
        self.session.wait_for("return !!document.querySelector('.history-file-missing');", 10, 0.1)
        self.assertEqual(self.page.text(".history-file-missing"),
                         "The source file was moved or deleted. The saved measurements are still available.")
        run_again = self.page.find(xpath="//button[normalize-space()='Run Again']")
        self.assertEqual(self.page.attribute(run_again, "disabled"), "true")
        self.page.click(self.page.find(xpath="//button[normalize-space()='Open Result']"))
        self.session.wait_for("return !!document.querySelector('.assessment-panel');", 10, 0.1)
        self.assertEqual(self.shown_verdict()["score"], round(stored["score"], 1))

    def test_3_clipped_mono_mp3_and_corrupt_files(self):
        clipped = os.path.join(self.folder, "clipped square.wav")
        clipped_square(clipped)
        self.choose_file(clipped)
        self.check()
        verdict = self.shown_verdict()
        self.assertIsNotNone(verdict, self.page.text(".check-results-panel"))
        self.assertEqual(verdict["status"], "needsWork")
        entry = self.history()[0]
        self.assertIn("assessment.improvement.clippingRisk", [r["messageKey"] for r in entry["triggeredRules"]])

        mono = os.path.join(self.folder, "mono 32k.wav")
        mono_32k(mono)
        self.choose_file(mono)
        self.check()
        entry = self.history()[0]
        self.assertEqual(entry["fileName"], "mono 32k.wav")
        self.assertIn("assessment.improvement.sampleRateLow", [r["messageKey"] for r in entry["triggeredRules"]])
        self.assertIn("exportChecker.finding.channelsMono", [f["messageKey"] for f in entry["exportCheck"]["findings"]])

        mp3 = os.path.join(self.folder, "rough.mp3")
        subprocess.run(["lame", "--quiet", "-b", "192", self.track, mp3], check=True)
        self.choose_file(mp3)
        self.check()
        entry = self.history()[0]
        self.assertEqual(entry["format"], "mp3")
        self.assertIn("assessment.improvement.mp3Source", [r["messageKey"] for r in entry["triggeredRules"]])
        self.assertIn("exportChecker.finding.mp3NotFinal", [f["messageKey"] for f in entry["exportCheck"]["findings"]])

        corrupt = os.path.join(self.folder, "corrupt.wav")
        with open(self.track, "rb") as source, open(corrupt, "wb") as out:
            out.write(source.read(44))
            out.write(b"\x00" * 10)
        count = len(self.history())
        self.open_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(corrupt))
        self.page.click(self.page.find(css="button.drop-zone[data-tour=check-file]"))
        try:
            self.session.wait_for(
                "const t = document.querySelector('.intake-details .ui-disclosure__title');"
                "return !!t && t.textContent === 'corrupt.wav';", 10, 0.1)
            self.check()
            self.assertEqual(self.page.text(".check-message"), "Audio file is corrupted or unreadable.")
        except WebDriverError:
            # Refused already when it was opened: the intake shows the mapped error.
            self.assertIn("Audio file is corrupted or unreadable.", self.session.execute("return document.body.textContent"))
        self.assertEqual(len(self.history()), count)

    def test_4_the_stored_check_follows_the_language(self):
        self.open_section("settings")
        self.page.click(self.page.button_in_group("Application language", "Russian"))
        self.page.wait_for_text("h1#workspace-title", "Настройки")
        self.open_section("analyzer")
        try:
            self.session.wait_for("return !!document.querySelector('details.analysis-history-entry');", 30, 0.1)
        except WebDriverError:
            raise AssertionError(self.session.execute("return document.querySelector('.workspace-body').textContent"))
        self.open_history()
        summary = self.page.text("details.analysis-history-entry summary")
        self.assertIn("Оценка", summary)
        months = "янв|февр|мар|апр|мая|июн|июл|авг|сент|окт|нояб|дек"
        self.assertRegex(summary, rf"\d+ ({months})\w*\.? \d{{4}}")
        self.page.click(self.page.find(xpath="(//button[normalize-space()='Открыть результат'])[last()]"))
        self.session.wait_for("return !!document.querySelector('.assessment-panel');", 10, 0.1)
        self.assertRegex(self.shown_verdict()["text"], "Только технические метрики")
        self.session.execute("document.querySelector('.check-additional-results').open = true;")
        self.shoot("ru-result")


if __name__ == "__main__":
    if not APP:
        sys.exit("QUENBAR_E2E_APP names the test build of the application")
    result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
