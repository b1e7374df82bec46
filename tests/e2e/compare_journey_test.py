"""Compare in the real application: a loud track and a quieter reference chosen through the
dialog, the keyboard's play and A/B keys (on a machine without a sound card play shows the
no-device message; with one it plays), loudness matching, the same pair compared as two
masters, and the spectra of pink noise and the same noise with more low end, with one run
cancelled. The tests run in order and share one application run.
Run through tests/e2e/run APP compare_journey_test.py; QUENBAR_E2E_SHOTS=DIR saves screenshots
of every stage in both languages."""

import json
import math
import os
import random
import re
import struct
import time
import unittest
import wave

from harness import Harness
from page import Page, close_app
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
RATE = 44100


def write_wav(path, channels, samples):
    """samples: 16-bit integers, interleaved."""
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def to_pcm(values, gain):
    return [max(-32768, min(32767, int(round(v * gain * 32767)))) for v in values]


def tone(path, seconds, level):
    """A stereo 440 Hz tone at a linear level."""
    values = []
    for i in range(int(seconds * RATE)):
        v = math.sin(2 * math.pi * 440 * i / RATE)
        values += [v, v]
    write_wav(path, 2, to_pcm(values, level))


def pink_noise(seconds, seed):
    """Paul Kellet's economy pink filter over seeded white noise, mono."""
    rng = random.Random(seed)
    b0 = b1 = b2 = 0.0
    out = []
    for _ in range(int(seconds * RATE)):
        white = rng.uniform(-1, 1)
        b0 = 0.99765 * b0 + white * 0.0990460
        b1 = 0.96300 * b1 + white * 0.2965164
        b2 = 0.57000 * b2 + white * 1.0526913
        out.append(b0 + b1 + b2 + white * 0.1848)
    return out


def low_shelf(values, gain_db, corner_hz):
    """An RBJ low shelf (slope 1)."""
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * corner_hz / RATE
    cos_w, alpha = math.cos(w0), math.sin(w0) / 2 * math.sqrt(2)
    sq = 2 * math.sqrt(a) * alpha
    b0 = a * ((a + 1) - (a - 1) * cos_w + sq)
    b1 = 2 * a * ((a - 1) - (a + 1) * cos_w)
    b2 = a * ((a + 1) - (a - 1) * cos_w - sq)
    a0 = (a + 1) + (a - 1) * cos_w + sq
    a1 = -2 * ((a - 1) + (a + 1) * cos_w)
    a2 = (a + 1) + (a - 1) * cos_w - sq
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in values:
        y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


class CompareJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.environ["LANG"] = "en_US.UTF-8"
        cls.harness = Harness(APP)
        folder = cls.harness.path("audio")
        os.makedirs(folder)
        cls.loud = os.path.join(folder, "my track.wav")
        cls.quiet = os.path.join(folder, "reference.wav")
        tone(cls.loud, 6, 0.5)
        tone(cls.quiet, 6, 0.25)
        cls.library_ref = os.path.join(folder, "library ref.wav")
        tone(cls.library_ref, 6, 0.35)
        noise = pink_noise(8, seed=7)
        peak = max(abs(v) for v in noise)
        cls.pink = os.path.join(folder, "pink.wav")
        cls.shelved = os.path.join(folder, "pink low shelf.wav")
        write_wav(cls.pink, 1, to_pcm(noise, 0.25 / peak))
        shelved = low_shelf(noise, 9, 150)
        write_wav(cls.shelved, 1, to_pcm(shelved, 0.25 / max(abs(v) for v in shelved)))
        # Long enough that a cancel lands while the comparison still reads it.
        cls.long = os.path.join(folder, "long pink.wav")
        write_wav(cls.long, 1, to_pcm(noise * 30, 0.25 / peak))
        cls.session, cls.app_run = cls.harness.start()
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()
        cls.set_language("Язык приложения", "English", "Settings")

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            close_app(cls.session, cls.app_run)
        cls.harness.close()

    @classmethod
    def set_language(cls, group, button, settings_title):
        # A click may land while the page is still rendering: open the section until it is there.
        for _ in range(3):
            cls.page.open_section("settings")
            try:
                cls.session.wait_for("return document.querySelector('.workspace-body')?.dataset.section === 'settings';",
                                     15, 0.1)
                break
            except WebDriverError:
                continue
        cls.page.click(cls.page.button_in_group(group, button))
        cls.page.wait_for_text("h1#workspace-title", settings_title)

    # ---- helpers
    def open_compare(self):
        for _ in range(3):
            self.page.open_section("reference")
            try:
                self.session.wait_for("return !!document.querySelector('.reference-player');", 10, 0.1)
                return
            except WebDriverError:
                continue
        raise AssertionError("Compare did not open")

    def stage(self):
        return self.session.execute(
            "return document.querySelector('.reference-player')?.dataset.stage ?? null;")

    def wait_for_stage(self, stage, timeout=30):
        try:
            self.session.wait_for(
                "return document.querySelector('.reference-player')?.dataset.stage === arguments[0];",
                timeout, 0.1, stage)
        except WebDriverError:
            raise AssertionError(f"stage {stage!r} not reached; shows {self.page.text('.reference-player')!r}") from None

    def choose(self, slot, path):
        self.harness.queue_dialog_answers(json.dumps(path))
        picker = f".reference-file-picker[data-slot={slot}]"
        self.page.click(self.page.find(css=f"{picker} button"))
        try:
            self.session.wait_for(
                "const p = document.querySelector(arguments[0]);"
                "return !p || (p.querySelector('.reference-file-picker-name').textContent === arguments[1]"
                " && p.dataset.ready === 'true' && !p.querySelector('button').disabled);",
                30, 0.1, picker, os.path.basename(path))
        except WebDriverError:
            raise AssertionError(f"{path} not loaded into {slot}: {self.page.text('.reference-player')!r}") from None

    def press(self, key):
        """A key typed on the page, as the keyboard sends it."""
        self.session.execute("document.activeElement?.blur();")
        self.session.post("/actions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]}]})

    def player(self):
        return self.page.invoke("get_playback_state")

    def wait_until(self, predicate, timeout=15, what="condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"{what} not reached")

    def shoot(self, name):
        self.page.screenshot(SHOTS, f"compare-{name}-{self.language}")

    language = "en"

    # ---- the journey
    def test_1_pair_is_chosen_through_the_dialog(self):
        self.open_compare()
        self.assertEqual(self.stage(), "setup")
        self.page.wait_for_text(".compare-setup-progress", "0/2 files ready")
        self.shoot("setup-empty")
        self.choose("a", self.loud)
        self.page.wait_for_text(".compare-setup-progress", "1/2 files ready")
        self.page.wait_for_toast("Your Track loaded")
        self.shoot("setup-one")
        self.choose("b", self.quiet)
        self.wait_for_stage("workspace")
        self.page.wait_for_toast("Reference loaded")
        state = self.player()
        self.assertEqual([state["slots"][s]["status"] for s in "ab"], ["ready", "ready"])
        self.assertEqual(self.page.text(".compare-pair-files"), "my track.wavA/Breference.wav")
        # The track became the application's selected file, with the recent list.
        self.assertEqual(self.page.invoke("load_current_session")["activePath"], self.loud)
        self.shoot("listen")

    def test_2_keyboard_plays_and_switches(self):
        self.press(" ")
        self.page.wait_for_toast_in(("Playback started", "Playback failed"))
        if self.page.toast() == "Playback failed":
            # No sound card: the player says so where the user listens.
            self.page.wait_for_text(".compare-listen .compare-status", "No output audio device is available.")
            self.assertEqual(self.player()["status"], "stopped")
        else:
            self.assertIn(self.player()["status"], ("playing", "stopped"))  # a short file may have ended
        self.shoot("keyboard-play")
        self.press("b")
        self.page.wait_for_toast("Reference selected")
        self.assertEqual(self.player()["activeSlot"], "b")
        self.page.wait_for_attribute(".slot-card[data-slot=b]", "data-active", "true")
        self.press("A")
        self.page.wait_for_toast("Your Track selected")
        self.assertEqual(self.player()["activeSlot"], "a")

    def test_3_loudness_matching(self):
        self.session.execute("document.querySelector('details.compare-data').open = true;")
        self.page.click(self.page.find(css=".compare-match-switch input"))
        self.page.wait_for_toast("Loudness Match enabled")
        text = self.page.text(".compare-match-gains")
        self.assertRegex(text, r"^A -[0-9]+\.[0-9] dB · B 0\.0 dB$")
        gain = float(re.match(r"A (-[0-9.]+)", text).group(1))
        self.assertAlmostEqual(gain, -6.0, delta=0.3)
        # The switch is kept with the settings.
        self.wait_until(lambda: self.page.invoke("load_settings")["referencePlayer"]["loudnessMatchEnabled"],
                        what="saved switch")
        self.shoot("matched")

    def test_4_masters(self):
        self.page.click(self.page.button_in_group("Comparison mode", "Master A / Master B"))
        self.session.execute("document.querySelector('details.compare-data').open = true;")
        conclusions = self.session.execute("""
            return Object.fromEntries([...document.querySelectorAll('.compare-conclusions li')]
              .map((li) => [li.dataset.conclusion, li.querySelector('strong').textContent]));""")
        self.assertEqual(conclusions["louder"], "Master A")
        self.assertEqual(conclusions["moreHeadroom"], "Master B")
        self.assertEqual(conclusions["moreDynamics"], "No measurable difference")
        self.session.execute("document.querySelector('.compare-masters').scrollIntoView();")
        self.shoot("masters")
        self.page.click(self.page.button_in_group("Comparison mode", "Track / Reference"))

    def test_4b_reference_library(self):
        self.page.click(self.page.find(css=".compare-pair button"))
        self.wait_for_stage("setup")
        self.session.execute("document.querySelector('details.reference-library').open = true;")
        self.page.wait_for_text(".reference-library > summary small", "0 saved")
        self.harness.queue_dialog_answers(json.dumps(self.library_ref))
        self.page.click(self.page.find(xpath="//button[normalize-space()='Add reference']"))
        self.page.find(css="#reference-new-title")
        self.assertEqual(self.session.execute("return document.querySelector('#reference-new-title').value;"),
                         "library ref")
        self.session.post(f"/element/{self.page.find(css='#reference-new-tags')}/value", {"text": "Pop, pop, wide"})
        self.page.click(self.page.find(xpath="//button[normalize-space()='Analyze and save']"))
        self.page.wait_for_text(".reference-library .tool-message", "Reference added", 60)
        stored = self.page.invoke("load_references")
        self.assertEqual([(e["title"], e["tags"], e["path"]) for e in stored],
                         [("library ref", ["Pop", "wide"], self.library_ref)])
        self.assertIsNotNone(stored[0]["analysis"])
        self.session.execute("document.querySelector('details.reference-library-entry').open = true;")
        self.page.wait_for_text(".reference-library > summary small", "1 saved")
        self.shoot("library")
        self.page.click(self.page.find(xpath="//details[contains(@class,'reference-library-entry')]"
                                             "//button[normalize-space()='Load in B']"))
        self.wait_for_stage("workspace")
        self.assertEqual(self.page.text(".compare-pair-files"), "my track.wavA/Blibrary ref.wav")
        self.assertEqual(self.player()["slots"]["b"]["loadedPath"], self.library_ref)

    def replace(self, slot, path):
        """Change files, then one slot; a load that leaves both slots ready returns to listening."""
        self.page.click(self.page.find(css=".compare-pair button"))
        self.wait_for_stage("setup")
        self.choose(slot, path)
        self.wait_for_stage("workspace")

    def test_5_spectrum(self):
        self.replace("a", self.pink)
        self.replace("b", self.shelved)
        self.page.click(self.page.find(css="#compare-tab-spectrum"))
        button = self.page.find(xpath="//button[normalize-space()='Compare Spectrum']")
        self.page.click(button)
        self.page.wait_for_toast("Spectrum comparison complete", timeout=60)
        low = self.session.execute("""
            const row = document.querySelector('.spectrum-band-row');
            return { side: row.dataset.side, text: row.querySelector('.spectrum-difference').textContent };""")
        self.assertEqual(low["side"], "b")
        self.assertRegex(low["text"], r"^Reference: [0-9]+\.[0-9] dB more energy$")
        self.assertEqual(self.session.execute(
            "return document.querySelector('.spectrum-band-fill[data-side=b]') !== null;"), True)
        self.shoot("spectrum")
        self.session.execute("document.querySelector('.spectrum-bands').scrollIntoView();")
        self.shoot("spectrum-bands")

    def test_6_spectrum_cancelled(self):
        self.replace("b", self.long)
        self.page.click(self.page.find(css="#compare-tab-spectrum"))
        self.page.find(xpath="//button[normalize-space()='Compare Spectrum']")
        # The comparison of this file takes a few tens of milliseconds, and a cancel that reaches
        # the core before the job is registered is refused by design; then the comparison ends
        # normally. Run again until a cancel lands while the job runs.
        for _ in range(20):
            outcome = self.session.execute_async("""
                const done = arguments[0];
                const button = (text) => [...document.querySelectorAll('.spectrum-actions button')]
                  .find((b) => b.textContent === text);
                const message = () => document.querySelector('.spectrum-message').textContent;
                button('Compare Spectrum').click();
                const ended = () => {
                  if (!button('Cancel') && button('Compare Spectrum') && message() !== 'Cancelling spectrum analysis') {
                    done(message());
                  } else setTimeout(ended, 20);
                };
                const cancel = () => {
                  const found = button('Cancel');
                  if (found) { found.click(); setTimeout(ended, 20); } else setTimeout(cancel, 5);
                };
                cancel();""")
            if outcome == "Analysis cancelled.":
                break
            self.assertEqual(outcome, "Spectrum comparison complete")
        self.page.wait_for_text(".spectrum-message", "Analysis cancelled.", 30)
        self.assertIn(self.page.toast(), ("Spectrum analysis cancelled", "Cancelling spectrum analysis"))
        self.assertIsNone(self.session.execute("return document.querySelector('.spectrum-chart');"))
        self.shoot("spectrum-cancelled")

    def test_7_russian(self):
        if not SHOTS:
            self.skipTest("screenshots only")
        type(self).set_language("Application language", "Russian", "Настройки")
        type(self).language = "ru"
        self.open_compare()
        self.page.find(css="#compare-tab-listen")
        self.shoot("listen")
        self.page.click(self.page.find(css="#compare-tab-spectrum"))
        self.page.click(self.page.find(xpath="//button[normalize-space()='Сравнить спектр']"))
        self.page.wait_for_toast("Сравнение спектра завершено", timeout=60)
        self.shoot("spectrum")
        self.session.execute("document.querySelector('.spectrum-bands').scrollIntoView();")
        self.shoot("spectrum-bands")
        self.page.click(self.page.find(css=".compare-pair button"))
        self.wait_for_stage("setup")
        self.shoot("setup")
        self.page.click(self.page.button_in_group("Режим сравнения", "Master A / Master B"))
        self.page.click(self.page.find(xpath="//button[normalize-space()='Вернуться к прослушиванию']"))
        self.page.click(self.page.find(css="#compare-tab-listen"))
        self.session.execute("document.querySelector('details.compare-data').open = true;"
                             "document.querySelector('.compare-masters').scrollIntoView();")
        self.shoot("masters")


if __name__ == "__main__":
    unittest.main(verbosity=2)
