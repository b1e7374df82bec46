"""The command palette, the first-run introduction and the batch check in the real application:
a fresh data folder greets the user, the overview tour walks every step and ending it is kept
across a restart; Ctrl+K opens the palette, typing filters and Enter runs; a folder of five
tracks (one corrupt) and a text file is checked as a batch, and a second run cancelled during
its first file stores nothing. The narrow layouts are reached by zooming the web view in.

The tests run in order. Run through tests/e2e/run APP overlays_journey_test.py; with
QUENBAR_E2E_SHOTS=DIR the screenshots are saved there."""

import json
import os
import time
import unittest

from harness import Harness, write_tone
from journey import AppJourney
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
SIZES = [(1120, 720), (900, 600)]
# Zoom levels that leave a 1120 px window about 940, 700 and 470 CSS pixels wide.
ZOOMS = [(940, 1120 / 940), (700, 1120 / 700), (470, 1120 / 470)]
CONTROL, ENTER, ESCAPE = "\ue009", "\ue007", "\ue00c"
TOUR_STEPS = 14

# Every element of the shown frame keeps inside the viewport's width, and no text is cut
# without an ellipsis that was meant to cut it.
OVERFLOW = """
const width = document.documentElement.clientWidth;
const wide = [...document.querySelectorAll('main *, .command-overlay *, .onboarding-welcome *')]
  .filter((el) => el.getClientRects().length > 0 && el.closest('[aria-hidden=true]') === null)
  .filter((el) => { const r = el.getBoundingClientRect(); return r.right > width + 1 || r.left < -1; })
  .filter((el) => !el.closest('.batch-file-list, .command-list, .spectrum-chart-frame'));
return { scroll: document.documentElement.scrollWidth, width,
         wide: wide.slice(0, 5).map((el) => el.className || el.tagName) };
"""


# The ring stands 5 px outside the target's box on every side.
RING_AROUND_TARGET = """
const r = document.querySelector('.onboarding-target-ring').getBoundingClientRect();
const t = document.querySelector(`[data-tour=${arguments[0]}]`).getBoundingClientRect();
return [r.top - t.top, r.left - t.left, r.width - t.width, r.height - t.height]
  .every((v, i) => Math.abs(v - [-5, -5, 10, 10][i]) < 1);
"""


CANCEL_DURING_FIRST_FILE = """
const done = arguments[arguments.length - 1];
document.querySelector('.batch-actions .primary-button').click();
const poll = () => {
  const cancel = document.querySelector('.batch-actions .secondary-button');
  if (cancel && document.querySelector('.batch-file-row[data-status=running]')) { cancel.click(); done(true); }
  else setTimeout(poll, 2);
};
poll();
"""


class OverlaysJourney(AppJourney):
    @classmethod
    def setUpClass(cls):
        os.environ["LANG"] = "en_US.UTF-8"
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
        cls.harness = Harness(APP, introduced=False)
        cls.folder = cls.harness.path("пакет")
        os.makedirs(cls.folder)
        # Sorted by name, the long track comes first so a cancel lands during it.
        write_tone(os.path.join(cls.folder, "a long take.wav"), 240)
        for name in ("b.wav", "c.wav", "d.wav"):
            write_tone(os.path.join(cls.folder, name), 3)
        with open(os.path.join(cls.folder, "e broken.wav"), "wb") as out:
            out.write(b"RIFF\x10\x00\x00\x00WAVEjunk" + bytes(64))
        with open(os.path.join(cls.folder, "notes.txt"), "w") as out:
            out.write("mix notes\n")
        cls.start_app()

    # ---- helpers
    def keys(self, *sequence):
        """Presses keys in order; a tuple is a chord (all down, then all up)."""
        actions = []
        for item in sequence:
            chord = item if isinstance(item, tuple) else (item,)
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.session.post("/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def type_text(self, text):
        self.keys(*text)

    def click_css(self, css):
        self.page.click(self.page.find(css=css, timeout=20))

    def js_click(self, css, text=None):
        """A click from the page itself: with the page zoomed, pointer input lands off target."""
        self.session.wait_for(
            "const el = [...document.querySelectorAll(arguments[0])]"
            "  .find((e) => arguments[1] === null || e.textContent.trim() === arguments[1]);"
            "if (el) el.click(); return !!el;", 20, 0.1, css, text)

    def dismiss_toast(self):
        self.session.execute("document.querySelector('.ui-toast button')?.click()")

    def click_text(self, css, text):
        self.dismiss_toast()
        self.page.click(self.page.find(xpath=f"//*[contains(concat(' ', @class, ' '), ' {css} ')]"
                                             f"[normalize-space()='{text}']", timeout=20))

    def shot(self, name):
        self.page.screenshot(SHOTS, name)

    def resize(self, width, height):
        self.session.post("/window/rect", {"width": width, "height": height})
        self.session.wait_for("return outerWidth === arguments[0] || innerWidth === arguments[0]",
                              10, 0.05, width)
        self.page.wait_until_settled()

    def assert_nothing_cut(self, where):
        found = self.session.execute(OVERFLOW)
        self.assertLessEqual(found["scroll"], found["width"], f"{where}: the page scrolls sideways {found}")
        self.assertEqual(found["wide"], [], f"{where}: elements reach past the viewport")

    def tour_heading(self):
        return self.page.text(".onboarding-coachmark-heading h2")

    def batch_text(self, css):
        return self.page.text(f".batch-analysis {css}")

    def wait_for_batch_end(self, timeout=180):
        self.session.wait_for("return !!document.querySelector('.batch-overall-progress p')", timeout, 0.2)

    def open_batch(self, zoomed=False):
        if zoomed:
            self.js_click("button.section-button[data-section=analyzer]")
        else:
            self.page.open_section("analyzer")
        self.session.wait_for("return !!document.querySelector('.batch-analysis')", 20, 0.1)
        if not self.session.execute("return document.querySelector('.batch-analysis').open"):
            if zoomed:
                self.js_click(".batch-analysis > summary")
            else:
                self.click_css(".batch-analysis > summary")

    def scan_folder(self, button_text, zoomed=False):
        self.harness.queue_dialog_answers(json.dumps(self.folder))
        if zoomed:
            self.js_click(".secondary-button", button_text)
        else:
            self.click_text("secondary-button", button_text)
        self.session.wait_for("return document.querySelectorAll('.batch-file-row').length === 5", 30, 0.1)

    def check_a_track(self, zoomed=False):
        """Checks b.wav from Track Check and waits for its verdict."""
        self.harness.queue_dialog_answers(json.dumps(os.path.join(self.folder, "b.wav")))
        answered = self.harness.dialog_log().count("\n")
        self.js_click("button.drop-zone[data-tour=check-file]")
        # A restart brings the last check back; choosing the file clears it and the Check Track
        # button comes back. Click only once the dialog has answered and the old result is gone.
        deadline = time.monotonic() + 20
        while self.harness.dialog_log().count("\n") <= answered:
            self.assertLess(time.monotonic(), deadline, "the file dialog was never answered")
            time.sleep(0.1)
        self.session.wait_for("return !document.querySelector('.assessment-panel')"
                              " && !!document.querySelector('button.analyze-button')", 20, 0.1)
        stored = len(self.page.invoke("load_analysis_history"))
        self.js_click("button.analyze-button")
        # The verdict counts once the check is stored: a result shown before that may still be
        # replaced while the page settles.
        deadline = time.monotonic() + 60
        while len(self.page.invoke("load_analysis_history")) <= stored:
            self.assertLess(time.monotonic(), deadline, "the check was never stored")
            time.sleep(0.2)
        self.session.wait_for("return !!document.querySelector('.assessment-panel .assessment-score')", 60, 0.1)

    def assert_result_layout(self, css_width):
        """The verdict keeps inside the page, with the ring and overview sized for the width."""
        self.session.execute("document.querySelectorAll('.check-results-panel details').forEach((d) => { d.open = true; });"
                             "document.querySelector('.assessment-panel').scrollIntoView();")
        self.page.wait_until_settled()
        self.assert_nothing_cut(f"Track Check result at {css_width}")
        shown = self.session.execute("""
            const ring = document.querySelector('.assessment-score').getBoundingClientRect();
            const chip = document.querySelector('.assessment-scope-chip');
            const columns = getComputedStyle(document.querySelector('.check-metric-map-grid')).gridTemplateColumns;
            return { ring: Math.round(ring.width), chip: getComputedStyle(chip).display !== 'none',
                     mapColumns: columns.split(' ').length };""")
        expected = {940: (126, True, 2), 700: (108, True, 2), 470: (82, False, 1)}[css_width]
        self.assertEqual((shown["ring"], shown["chip"], shown["mapColumns"]), expected, shown)
        self.shot(f"en-{css_width}px-check-result")
        for part in ("check-metric-map", "score-explanation", "check-additional-results", "technical-details:last-of-type"):
            self.session.execute("document.querySelector('.check-results-panel .' + arguments[0])?.scrollIntoView();", part)
            self.page.wait_until_settled()
            self.shot(f"en-{css_width}px-check-result-{part.split(':')[0]}")

    # ---- the journey
    def test_1_a_fresh_data_folder_greets_and_the_overview_walks_every_step(self):
        self.session.wait_for("return !!document.querySelector('.onboarding-welcome')", 20, 0.1)
        self.assertEqual(self.page.text("#onboarding-welcome-title"), "Начните с трека, а не с настроек")
        self.assertEqual(self.session.execute("return document.activeElement.textContent"),
                         "Проверить мой первый трек")
        self.assertEqual(self.session.execute("return document.querySelector('.sidebar').inert"), True)
        for width, height in SIZES:
            self.resize(width, height)
            self.assert_nothing_cut(f"welcome {width}x{height}")
            self.shot(f"ru-{width}x{height}-welcome")
        self.resize(*SIZES[0])
        self.click_text("ui-button", "Обзор всего приложения")
        sections = []
        for step in range(1, TOUR_STEPS + 1):
            self.page.wait_for_text(".onboarding-coachmark-heading h2", f"Шаг {step} из {TOUR_STEPS}", timeout=15)
            sections.append(self.session.execute("return document.querySelector('.workspace-body').dataset.section"))
            if step == 3:
                self.page.wait_for_attribute("[data-tour=check-file]", "data-tour-active", "true")
                self.page.wait_until_settled()
                try:
                    self.session.wait_for(RING_AROUND_TARGET, 5, 0.1, "check-file")
                except WebDriverError:
                    self.fail("the ring does not stand 5 px around the file drop zone")
                self.shot("ru-1120x720-tour-step")
            if step == 10:
                # The quiet listening round of the training section: any answer, then on.
                self.click_css("[data-tour=training-demo] .ear-answers [role=radio]")
                self.click_css("[data-tour=training-demo] .ear-check-button")
                self.click_css("[data-tour=training-demo] .ear-next-button")
                continue
            forward = self.session.execute(
                "const b = document.querySelector('.onboarding-coachmark-forward-actions .ui-button--primary');"
                "return b && b.textContent;")
            if forward is None:
                continue  # a step that waits for an event moves on by itself without its element
            self.assertEqual(forward, "Готово" if step == TOUR_STEPS else "Далее")
            self.click_css(".onboarding-coachmark-forward-actions .ui-button--primary")
        self.session.wait_for("return !document.querySelector('.onboarding-tour-layer')", 10, 0.1)
        self.assertEqual(list(dict.fromkeys(sections)),
                         ["home", "analyzer", "reference", "projects", "training", "bpm", "settings"])
        self.assertEqual(self.page.shown_section()["body"], "home")
        self.assertEqual(self.page.invoke("load_settings")["onboardingVersion"], 5)

    def test_2_a_restart_shows_no_welcome(self):
        self.stop_app()
        self.start_app()
        self.page.wait_for_text("h1#workspace-title", "Старт")
        time.sleep(2)  # the settings have long arrived; the welcome would be up by now
        self.assertIsNone(self.session.execute("return document.querySelector('.onboarding-welcome')"))

    def test_3_ctrl_k_opens_the_palette_typing_filters_and_enter_runs(self):
        self.keys((CONTROL, "k"))
        self.session.wait_for("return document.activeElement?.classList.contains('command-search')", 10, 0.05)
        self.assertEqual(self.page.text(".command-hotkey"), "Ctrl K")
        self.assertEqual(len(self.session.execute("return [...document.querySelectorAll('.command-option')]")), 12)
        self.shot("ru-1120x720-palette")
        self.type_text("check")
        self.session.wait_for("return document.querySelectorAll('.command-option').length === 1", 10, 0.05)
        self.assertEqual(self.page.text(".command-option[data-active=true] .command-title"), "Проверить трек")
        self.keys(ENTER)
        self.session.wait_for("return !document.querySelector('.command-palette')", 10, 0.05)
        self.assertEqual(self.page.shown_section()["body"], "analyzer")
        self.page.wait_for_toast("Проверить трек")
        # Escape closes without running anything.
        self.keys((CONTROL, "k"))
        self.session.wait_for("return !!document.querySelector('.command-palette')", 10, 0.05)
        self.keys(ESCAPE)
        self.session.wait_for("return !document.querySelector('.command-palette')", 10, 0.05)

    def test_4_a_folder_is_checked_as_a_batch_and_a_cancelled_run_stores_nothing(self):
        self.open_batch()
        self.scan_folder("Выбрать папку")
        self.assertEqual(self.batch_text(".batch-folder-summary span"), "Показано: 5 · неподдерживаемый формат: 1")
        self.click_text("primary-button", "Проверить выбранные")
        self.wait_for_batch_end()
        self.assertEqual(self.batch_text(".batch-overall-progress p"), "Сохранено: 4 · ошибок: 1 · отменено: 0")
        states = self.session.execute(
            "return [...document.querySelectorAll('.batch-file-row')].map((r) => r.dataset.status)")
        self.assertEqual(states, ["success", "success", "success", "success", "error"])
        history = self.page.invoke("load_analysis_history")
        self.assertEqual(len(history), 4)
        for width, height in SIZES:
            self.resize(width, height)
            self.session.execute("document.querySelector('.batch-analysis').scrollIntoView()")
            self.assert_nothing_cut(f"batch {width}x{height}")
            self.shot(f"ru-{width}x{height}-batch")
        self.resize(*SIZES[0])

        # Start, then cancel as soon as the first file is under way (clicked from the page, so the
        # cancel is not late for a check that takes well under a second).
        self.dismiss_toast()
        self.session.execute_async(CANCEL_DURING_FIRST_FILE)
        self.wait_for_batch_end()
        self.assertEqual(self.batch_text(".batch-overall-progress p"), "Сохранено: 0 · ошибок: 0 · отменено: 5")
        self.assertEqual(len(self.page.invoke("load_analysis_history")), 4)

    def test_5_english_screens_at_both_window_sizes(self):
        self.page.open_section("settings")
        self.page.click(self.page.button_in_group("Язык приложения", "English"))
        self.page.wait_for_text("h1#workspace-title", "Settings")
        self.click_text("ui-button", "Repeat introduction")
        self.session.wait_for("return !!document.querySelector('.onboarding-welcome')", 10, 0.1)
        for width, height in SIZES:
            self.resize(width, height)
            self.assert_nothing_cut(f"English welcome {width}x{height}")
            self.shot(f"en-{width}x{height}-welcome")
        self.resize(*SIZES[0])
        self.keys(ESCAPE)
        self.session.wait_for("return !document.querySelector('.onboarding-welcome')", 10, 0.1)
        self.open_batch()
        self.scan_folder("Choose Folder")
        for width, height in SIZES:
            self.resize(width, height)
            self.session.execute("document.querySelector('.batch-analysis').scrollIntoView()")
            self.assert_nothing_cut(f"English batch {width}x{height}")
            self.shot(f"en-{width}x{height}-batch")
            self.keys((CONTROL, "k"))
            self.session.wait_for("return !!document.querySelector('.command-palette')", 10, 0.05)
            self.assert_nothing_cut(f"English palette {width}x{height}")
            self.shot(f"en-{width}x{height}-palette")
            self.keys(ESCAPE)

    def test_6_narrow_pages_through_the_zoom_level(self):
        for css_width, zoom in ZOOMS:
            self.stop_app()
            self.start_app({"QUENBAR_E2E_ZOOM": f"{zoom:.4f}"})
            self.resize(*SIZES[0])
            self.assertAlmostEqual(self.session.execute("return innerWidth"), css_width, delta=3)
            self.page.wait_for_text("h1#workspace-title", "Start")
            for section in ("home", "settings"):
                self.js_click(f"button.section-button[data-section={section}]")
                self.session.wait_for("return document.querySelector('.workspace-body').dataset.section === arguments[0]",
                                      10, 0.1, section)
                self.assert_nothing_cut(f"{section} at {css_width}")
                self.shot(f"en-{css_width}px-{section}")
            self.open_batch(zoomed=True)
            self.scan_folder("Choose Folder", zoomed=True)
            self.session.execute("document.querySelector('.batch-analysis').scrollIntoView()")
            self.assert_nothing_cut(f"batch at {css_width}")
            self.shot(f"en-{css_width}px-batch")
            self.check_a_track(zoomed=True)
            self.assert_result_layout(css_width)
            self.keys((CONTROL, "k"))
            self.session.wait_for("return !!document.querySelector('.command-palette')", 10, 0.05)
            hint_shown = self.session.execute(
                "return getComputedStyle(document.querySelector('.command-hotkey')).display !== 'none'")
            self.assertEqual(hint_shown, css_width > 760)
            self.assert_nothing_cut(f"palette at {css_width}")
            self.shot(f"en-{css_width}px-palette")
            self.keys(ESCAPE)
            self.js_click("button.section-button[data-section=settings]")
            self.js_click(".ui-button", "Repeat introduction")
            self.session.wait_for("return !!document.querySelector('.onboarding-welcome')", 10, 0.1)
            labels = self.session.execute(
                "return [...document.querySelectorAll('.onboarding-route-label')]"
                ".filter((el) => getComputedStyle(el).display !== 'none').length")
            self.assertEqual(labels, 0 if css_width <= 480 else 7)
            self.assert_nothing_cut(f"welcome at {css_width}")
            self.shot(f"en-{css_width}px-welcome")
            self.keys(ESCAPE)


if __name__ == "__main__":
    unittest.main(verbosity=2)
