"""Ear training in the real application: rounds rendered inside the web view bit for bit as in
the unit tests; a whole session in Russian by keyboard after the safety check, kept in the stored
progress; after a restart in English the progress shows it, a second course runs by mouse, and the
history is cleared only after its own confirmation.

The tests run in order. Run through tests/e2e/run APP training_journey_test.py;
QUENBAR_E2E_SHOTS=DIR also saves screenshots of the views."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import Harness
from journey import AppJourney
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UNIT_TEST = os.path.join(ROOT, "ui/src/features/ear-training/renderExercisePair.test.ts")
ENTER = "\ue007"


def digest_script():
    """The exercise engine bundled from the interface's sources into one script that the web view
    runs as it is, answering the fingerprints of render_digests.ts."""
    out = os.path.join(tempfile.mkdtemp(prefix="quenbar-digests-"), "render_digests.js")
    subprocess.run(["npx", "rolldown", os.path.join(ROOT, "tests/e2e/render_digests.ts"), "--format", "iife",
                    "--name", "RenderDigests", "--file", out], cwd=os.path.join(ROOT, "ui"), check=True,
                   stdout=subprocess.DEVNULL)
    with open(out, encoding="utf-8") as bundle:
        source = bundle.read()
    shutil.rmtree(os.path.dirname(out), ignore_errors=True)
    return source + "\nreturn RenderDigests.renderDigests();"


def unit_test_digests():
    with open(UNIT_TEST, encoding="utf-8") as source:
        text = source.read()
    found = re.search(r'fundamentals: "([0-9a-f]{8})", dynamics: "([0-9a-f]{8})", onboarding: "([0-9a-f]{8})"', text)
    return dict(zip(("fundamentals", "dynamics", "onboarding"), found.groups()))


class TrainingJourney(AppJourney):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.start_app()

    # ---- helpers
    def shot(self, name):
        self.page.screenshot(SHOTS, name)

    def open_training(self):
        for _ in range(3):
            self.page.open_section("training")
            try:
                self.session.wait_for("return !!document.querySelector('.workspace-body .ear-training-workspace');",
                                      20, 0.1)
                self.session.wait_for("return document.querySelector('.ear-training-workspace')"
                                      ".getAttribute('aria-busy') !== 'true';", 20, 0.1)
                return
            except WebDriverError:
                continue
        raise AssertionError("Training did not open")

    def press(self, key):
        self.session.post("/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]}]})

    def click_text(self, text, css="button"):
        self.page.click(self.page.find(xpath=f"//{css}[normalize-space()='{text}']"))

    def round_state(self):
        return self.session.execute("""
            const round = document.querySelector('.ear-round');
            if (!round) return null;
            return {
              id: round.dataset.round,
              progress: round.querySelector('.ear-round-count').textContent,
              options: [...round.querySelectorAll('.ear-answer')].map((b) => b.dataset.answer),
              checked: round.querySelector('.ear-answer[aria-checked=true]')?.dataset.answer ?? null,
              feedback: round.querySelector('.ear-feedback strong')?.textContent ?? null,
              correct: round.querySelector('.ear-answer.is-correct')?.dataset.answer ?? null,
            };""")

    def toast(self):
        return self.session.execute("return document.querySelector('.ui-toast .ui-toast__message')?.textContent ?? null;")

    def stored_sessions(self):
        return self.page.invoke("load_ear_training_progress")["sessions"]

    # ---- the journey
    def test_1_renders_the_same_bits_as_the_unit_tests(self):
        self.open_training()
        shown = self.session.execute(digest_script())
        self.assertEqual(shown, unit_test_digests())

    def test_2_russian_session_by_keyboard(self):
        page = self.page
        self.open_training()
        self.assertEqual(page.text(".ear-progress-line"),
                         "В этом курсе ещё нет сессий. Первый результат появится здесь.")
        self.assertEqual(self.session.execute("return document.querySelectorAll('.ear-clear-button').length;"), 0)
        self.shot("training-ru-landing")
        self.click_text("Начать сессию")
        page.find(css=".ear-safety-workspace")
        self.assertEqual(page.attribute(page.find(css=".ear-continue-button"), "disabled"), "true")
        self.assertEqual(page.text(".ear-level-row output"), "14%")
        self.page.click(page.find(css=".ear-safety-confirm input"))
        self.shot("training-ru-safety")
        self.page.click(page.find(css=".ear-continue-button"))
        page.wait_for_text(".ear-round-count", "Раунд 1 из 6")

        # Space plays the pair; without a sound card the round says so instead.
        self.press(" ")
        time.sleep(0.5)
        pressed = page.attribute(page.find(css=".ear-play-pair"), "aria-pressed")
        audio_error = "Не удалось запустить звук. Проверьте устройство вывода и повторите воспроизведение."
        self.assertTrue(pressed == "true" or self.toast() == audio_error, (pressed, self.toast()))
        print(f"playback: {'playing' if pressed == 'true' else 'unavailable: ' + str(self.toast())}")
        if pressed == "true":
            self.press(" ")  # the same key again stops it
            page.wait_for_attribute(".ear-play-pair", "aria-pressed", "false")

        right = 0
        for index in range(6):
            state = self.round_state()
            self.assertEqual(state["progress"], f"Раунд {index + 1} из 6")
            self.assertTrue(state["id"].startswith(f"27072026-starter-{index + 1}-"), state["id"])
            self.press("9")  # beyond the options: nothing
            self.press("1")
            self.assertEqual(self.round_state()["checked"], state["options"][0])
            self.press(ENTER)
            page.find(css=".ear-feedback")
            state = self.round_state()
            right += state["feedback"] == "Верно"
            self.assertEqual(state["feedback"] == "Верно", state["correct"] == state["options"][0])
            if index == 0:
                self.shot("training-ru-feedback")
            self.press(ENTER)
        page.find(css=".ear-result-workspace")
        page.wait_for_text(".ear-result-workspace h2", f"Верно: {right} из 6")
        page.wait_for_text(".ear-save-status", "Последний результат сохранён")
        self.shot("training-ru-result")
        stored = self.stored_sessions()
        self.assertEqual(len(stored), 1)
        self.assertEqual((stored[0]["course"], stored[0]["difficulty"], stored[0]["correct"], stored[0]["total"]),
                         ("fundamentals", "starter", right, 6))
        self.__class__.first_right = right

        # Repeat starts new rounds straight away.
        self.click_text("Повторить сессию")
        page.wait_for_text(".ear-round-count", "Раунд 1 из 6")
        self.assertTrue(self.round_state()["id"].startswith("27072027-starter-1-"))

    def test_3_english_after_restart_shows_progress_and_runs_another_course(self):
        settings = self.page.invoke("load_settings")
        self.page.invoke("save_settings", {"settings": {**settings, "language": "en"}})
        self.assertEqual(self.stop_app(), 0)
        self.start_app()
        page = self.page
        self.open_training()
        # Only fundamentals trained: the other course is recommended and chosen.
        self.assertEqual(page.attribute(page.find(css="[data-course=dynamics-effects]"), "aria-checked"), "true")
        self.assertEqual(page.text(".ear-progress-line"),
                         "No sessions in this course yet. Your first result will appear here.")
        self.page.click(page.find(css="[data-course=fundamentals]"))
        accuracy = round(self.first_right / 6 * 100)
        page.wait_for_text(".ear-progress-stats", f"Accuracy: {accuracy}%Sessions: 1")
        self.assertTrue(page.text(".ear-progress-line").startswith("Next focus: "))
        self.shot("training-en-landing")
        self.page.click(page.find(css="[data-course=dynamics-effects]"))
        self.click_text("Start session")
        self.page.click(page.find(css=".ear-safety-confirm input"))
        self.page.click(page.find(css=".ear-continue-button"))
        page.wait_for_text(".ear-round-count", "Round 1 of 8")
        for index in range(8):
            state = self.round_state()
            self.page.click(page.find(css=f".ear-answer[data-answer='{state['options'][-1]}']"))
            self.click_text("Check answer")
            page.find(css=".ear-feedback")
            if index == 0:
                self.shot("training-en-feedback")
            self.click_text("Finish session" if index == 7 else "Next round")
        page.find(css=".ear-result-workspace")
        page.wait_for_text(".ear-save-status", "Latest result saved")
        self.assertEqual(self.session.execute(
            "return [...document.querySelectorAll('.ear-skill-results li')].map((li) => li.dataset.skill);"),
            ["filter", "compression-ratio", "compression-attack", "compression-release", "distortion", "delay",
             "reverb"])
        self.shot("training-en-result")
        self.click_text("Choose another level")
        page.wait_for_text(".ear-progress-stats span:last-child", "Sessions: 1")
        self.assertEqual(len(self.stored_sessions()), 2)

    def test_4_history_cleared_after_confirmation(self):
        page = self.page
        self.click_text("Clear history")
        page.wait_for_text(".ear-clear-confirm span", "Clear the last 24 Zoz Ude sessions?")
        self.click_text("Cancel")
        self.assertEqual(len(self.stored_sessions()), 2)
        self.click_text("Clear history")
        self.page.click(page.find(css=".ear-clear-confirm-button"))
        page.wait_for_toast("Zoz Ude history cleared.")
        page.wait_for_text(".ear-progress-line", "No sessions in this course yet. Your first result will appear here.")
        self.assertEqual(self.stored_sessions(), [])
        self.assertEqual(self.stop_app(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
