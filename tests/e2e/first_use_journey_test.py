"""A producer's first use of the real application, in Russian and English at the window's default
and smallest sizes: both introduction tours walked step by step, each step ringing its element
with its coachmark inside the window, clear of the element and of the headings the step names, so
a click on the element reaches it; Start's check card opening the file chooser from the
first-track tour; and every section, a checked track, its history and a checked stem set laid out
so that nothing reaches past the window, no text is cut where it was not meant to be, and the
status toast covers no control without moving the page.

The tests run in order and share one data folder. Run through
tests/e2e/run APP first_use_journey_test.py; with QUENBAR_E2E_SHOTS=DIR the screenshots are saved
there."""

import json
import math
import os
import struct
import time
import unittest
import wave

from harness import Harness, write_tone
from journey import AppJourney
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
SIZES = [(1120, 720), (900, 600)]
SECTIONS = ["home", "analyzer", "reference", "projects", "training", "bpm", "settings"]
TEXTS = {
    "ru": {"firstTrack": "Проверить мой первый трек", "overview": "Обзор всего приложения", "step": "Шаг {} из {}",
           "back": "Назад", "next": "Далее", "done": "Готово", "stems": "Набор stems",
           "chooseStems": "Выбрать папку со stems", "checkStems": "Проверить набор stems",
           "repeat": "Повторить знакомство"},
    "en": {"firstTrack": "Check my first track", "overview": "Tour the whole app", "step": "Step {} of {}",
           "back": "Back", "next": "Next", "done": "Finish", "stems": "Stem Set",
           "chooseStems": "Choose Stems Folder", "checkStems": "Check Stem Set",
           "repeat": "Repeat introduction"},
}

# The ring stands 5 px outside the target's box on every side.
RING_AROUND_TARGET = """
const ring = document.querySelector('.onboarding-target-ring');
const target = document.querySelector(`[data-tour=${arguments[0]}]`);
if (!ring || !target) return false;
const r = ring.getBoundingClientRect();
const t = target.getBoundingClientRect();
return [r.top - t.top, r.left - t.left, r.width - t.width, r.height - t.height]
  .every((v, i) => Math.abs(v - [-5, -5, 10, 10][i]) < 1);
"""

# What a step names besides its element: the headings and figures its text asks the user to read.
NAMED_BY_STEP = {
    "check-purpose": ".check-setup h3",
    "check-result": ".assessment-score, .assessment-headline h3",
    "check-next": ".check-next-copy h4",
}

# The coachmark keeps clear of the ringed element and of what its step names, and a click at the
# centre of the element's part inside the window reaches the element, not the coachmark.
COACHMARK_CLEAR = """
const target = document.querySelector(`[data-tour=${arguments[0]}]`);
const card = document.querySelector('.onboarding-coachmark').getBoundingClientRect();
const named = [target, ...(arguments[1] ? document.querySelectorAll(arguments[1]) : [])];
const meets = (r) => r.left < card.right && r.right > card.left && r.top < card.bottom && r.bottom > card.top;
const covered = named.filter((el) => meets(el.getBoundingClientRect()))
  .map((el) => `${el.tagName}.${el.className.baseVal ?? el.className}`);
const t = target.getBoundingClientRect();
const x = (Math.max(t.left, 0) + Math.min(t.right, innerWidth)) / 2;
const y = (Math.max(t.top, 0) + Math.min(t.bottom, innerHeight)) / 2;
const under = document.elementFromPoint(x, y);
const reached = !!under && (under === target || target.contains(under));
return { covered, reached, under: under && `${under.tagName}.${under.className}`,
         card: [card.left, card.top, card.right, card.bottom].map(Math.round),
         target: [t.left, t.top, t.right, t.bottom].map(Math.round) };
"""

COACHMARK_BOX = """
const c = document.querySelector('.onboarding-coachmark').getBoundingClientRect();
return { top: c.top, left: c.left, bottom: c.bottom, right: c.right, width: innerWidth, height: innerHeight };
"""

# Every element of the frame keeps inside the viewport's width.
TOO_WIDE = """
const width = document.documentElement.clientWidth;
const wide = [...document.querySelectorAll('main *')]
  .filter((el) => el.getClientRects().length > 0 && el.closest('[aria-hidden=true]') === null)
  .filter((el) => { const r = el.getBoundingClientRect(); return r.right > width + 1 || r.left < -1; })
  .filter((el) => !el.closest('.spectrum-chart-frame, .stem-table-wrap'));
return { scroll: document.documentElement.scrollWidth, width,
         wide: wide.slice(0, 5).map((el) => `${el.tagName}.${el.className}`) };
"""

# Text cut with an ellipsis (one line) or a line clamp, outside the places the stylesheet cuts on
# purpose: names, paths and titles on one line, where the full text is one step away.
CUT_ON_PURPOSE = [
    ".section-button-label", ".brand-name", ".workspace-header h1", ".metadata-path", ".command-title",
    ".onboarding-route-label", ".ui-disclosure__title", ".ui-disclosure__meta", ".recent-track-button",
    ".analysis-history-entry > summary", ".batch-file-row", ".batch-folder-summary", ".stem-folder-summary",
    ".reference-library-entry > summary", ".reference-library-form", ".reference-library-editor",
    # The verdict's summary is cut after two lines; the sentences asking for action must fit (below).
    ".assessment-headline > p",
]
CUT_TEXT = """
const onPurpose = arguments[0].join(',');
return [...document.querySelectorAll('main *')]
  .filter((el) => el.getClientRects().length > 0 && el.closest('[aria-hidden=true]') === null)
  .filter((el) => {
    const style = getComputedStyle(el);
    const clamp = style.webkitLineClamp && style.webkitLineClamp !== 'none';
    return (style.textOverflow === 'ellipsis' && el.scrollWidth > el.clientWidth + 1)
      || (clamp && el.scrollHeight > el.clientHeight + 1);
  })
  .filter((el) => !el.closest(onPurpose))
  .slice(0, 5).map((el) => `${el.tagName}.${el.className}: ${el.textContent.slice(0, 60)}`);
"""

# Enabled controls whose visible part (inside every box that clips them and the window) lies
# under the status toast.
UNDER_TOAST = """
const toast = document.querySelector('.ui-toast');
if (!toast) return null;
const t = toast.getBoundingClientRect();
const visible = (el) => {
  const r = el.getBoundingClientRect();
  let box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  const clip = (c) => { box = { left: Math.max(box.left, c.left), top: Math.max(box.top, c.top),
                                right: Math.min(box.right, c.right), bottom: Math.min(box.bottom, c.bottom) }; };
  for (let a = el.parentElement; a; a = a.parentElement) {
    const s = getComputedStyle(a);
    if (s.overflowX !== 'visible' || s.overflowY !== 'visible') clip(a.getBoundingClientRect());
  }
  clip({ left: 0, top: 0, right: innerWidth, bottom: innerHeight });
  return box.right > box.left && box.bottom > box.top ? box : null;
};
const controls = [...document.querySelectorAll(
  'main button:not(:disabled), main select:not(:disabled), main input:not(:disabled), main summary, main a[href]')]
  .filter((el) => !el.closest('.ui-toast') && el.getClientRects().length > 0);
const covered = [];
const body = document.querySelector('.workspace-body');
const end = body.scrollHeight - body.clientHeight;
for (const at of [0, end / 3, (2 * end) / 3, end]) {
  body.scrollTop = at;
  for (const el of controls) {
    const b = visible(el);
    if (b && b.left < t.right && b.right > t.left && b.top < t.bottom && b.bottom > t.top) {
      covered.push(`${el.tagName}.${el.className}: ${(el.textContent || el.getAttribute('aria-label') || '').trim().slice(0, 40)}`);
    }
  }
}
body.scrollTop = 0;
return [...new Set(covered)];
"""

# The step circles of Start's planner card meet their connectors, and its icon keeps its size.
PLAN_CARD_VISUAL = """
const card = document.querySelector('.start-card-production .start-visual-steps');
const steps = [...card.querySelectorAll('.start-visual-step')].map((el) => el.getBoundingClientRect());
const lines = [...card.querySelectorAll('.start-visual-connector')].map((el) => el.getBoundingClientRect());
const icon = card.querySelector(':scope > svg').getBoundingClientRect();
return { icon: [Math.round(icon.width), Math.round(icon.height)],
         gaps: lines.flatMap((line, i) => [line.left - steps[i].right, steps[i + 1].left - line.right].map(Math.round)) };
"""

# Which of the given sentences would be cut as the verdict's summary (tried on a copy of it).
SUMMARY_CUT = """
const shown = document.querySelector('.assessment-headline > p');
const copy = shown.cloneNode(false);
shown.after(copy);
const cut = arguments[0].filter((text) => { copy.textContent = text; return copy.scrollHeight > copy.clientHeight + 1; });
copy.remove();
return cut;
"""
# The verdict summaries by language, the ready one included: the verdict cuts after two lines,
# and none of them may need the cut.
READY_SUMMARIES = {
    "ru": "В пределах ориентиров цели. Это не гарантия, что площадка примет трек.",
    "en": "Within this target's reference ranges. Not a guarantee of platform acceptance.",
}
ACTION_SUMMARIES = {
    "ru": ["Начните с первой рекомендации, заново сделайте экспорт и проверьте снова.",
           "Перед релизом исправьте самый рискованный пункт и проверьте снова."],
    "en": ["Start with the first recommendation below, export again and repeat the check.",
           "Correct the highest-risk item before publishing, then run the check again."],
}

# The stem table scrolls inside its own box, within the window, with its verdict column in view.
STEM_VERDICT_SHOWN = """
const wrap = document.querySelector('.stem-table-wrap').getBoundingClientRect();
if (wrap.right > innerWidth) return ['the table box'];
const cells = [...document.querySelectorAll('.stem-table tr > :last-child')];
return cells.filter((cell) => {
  const r = cell.getBoundingClientRect();
  return r.left < wrap.left - 1 || r.right > wrap.right + 1 || r.right > innerWidth;
}).map((cell) => cell.textContent.slice(0, 40));
"""

# No value of the stem table ends half under its pinned verdict column: one cut there reads as a
# smaller number ("2 880 0" for 2 880 000). A value wholly behind it is reached by scrolling.
STEM_VALUES_HALF_COVERED = """
const rows = [...document.querySelectorAll('.stem-table tbody tr')];
return rows.flatMap((row) => {
  const pinned = row.lastElementChild.getBoundingClientRect();
  return [...row.children].slice(0, -1).filter((cell) => {
    const range = document.createRange();
    range.selectNodeContents(cell);
    const text = range.getBoundingClientRect();
    return text.width > 0 && text.left < pinned.left - 1 && text.right > pinned.left + 1;
  }).map((cell) => cell.textContent);
});
"""


def write_stem(path, seconds, silence=0.0, frequency=220.0):
    """24-bit stereo at 48 kHz: optional silence, then a tone with soft edges."""
    rate = 48000
    frames, lead, fade = int(round(seconds * rate)), int(round(silence * rate)), int(0.05 * rate)
    data = bytearray()
    for index in range(frames):
        value = 0.0
        if index >= lead:
            n = index - lead
            gain = min(1.0, n / fade, (frames - lead - 1 - n) / fade)
            value = 0.4 * gain * math.sin(2 * math.pi * frequency * n / rate)
        sample = struct.pack("<i", int(value * 8388607))[:3]
        data += sample + sample
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(3)
        out.setframerate(rate)
        out.writeframes(bytes(data))


class FirstUseJourney(AppJourney):
    language = "ru"

    @classmethod
    def setUpClass(cls):
        os.environ["LANG"] = "en_US.UTF-8"
        cls.harness = Harness(APP, introduced=False)
        cls.track = cls.harness.path("Ночной драйв (клубный микс) мастер.wav")
        write_tone(cls.track, 4)
        cls.stems = cls.harness.path("стемы")
        os.makedirs(cls.stems)
        write_stem(os.path.join(cls.stems, "01 барабаны и перкуссия финал.wav"), 2.0)
        write_stem(os.path.join(cls.stems, "02 bass.wav"), 2.0, frequency=110.0)
        write_stem(os.path.join(cls.stems, "03 keys.wav"), 1.5, frequency=330.0)
        write_stem(os.path.join(cls.stems, "04 vocal lead double.wav"), 2.0, silence=0.4, frequency=440.0)
        cls.start_app()
        # A new user is greeted first; the cases start once the greeting is there.
        cls.session.wait_for("return !!document.querySelector('.onboarding-welcome')", 20, 0.1)

    def tearDown(self):
        # The cases share one window: one that stops mid-tour must not leave the introduction over
        # the next one's sections, nor a file answer queued for its choosers.
        self.close_introduction()

    def close_introduction(self):
        self.harness.queue_dialog_answers()
        self.session.execute(
            "document.querySelector('.onboarding-tour-layer .onboarding-coachmark-heading button,"
            " .onboarding-welcome .onboarding-close')?.click();")
        self.session.wait_for(
            "return !document.querySelector('.onboarding-tour-layer, .onboarding-welcome-overlay');", 10, 0.1)

    # ---- helpers
    def text(self, name):
        return TEXTS[self.language][name]

    def shot(self, name):
        self.page.screenshot(SHOTS, f"{self.language}-{name}")

    def resize(self, width, height):
        self.session.post("/window/rect", {"width": width, "height": height})
        self.session.wait_for("return innerWidth === arguments[0] && innerHeight === arguments[1]",
                              10, 0.05, width, height)
        self.page.wait_until_settled()

    def js_click(self, css):
        self.session.execute("document.querySelector(arguments[0]).click();", css)

    def wait_for_step(self, step, total):
        self.page.wait_for_text(".onboarding-coachmark-heading h2", self.text("step").format(step, total), timeout=30)

    def assert_step_rings(self, anchor, where):
        """The step's element is marked and ringed, and its coachmark lies inside the window."""
        self.page.wait_for_attribute(f"[data-tour={anchor}]", "data-tour-active", "true", timeout=15)
        self.page.wait_until_settled()
        try:
            self.session.wait_for(RING_AROUND_TARGET, 10, 0.1, anchor)
        except WebDriverError:
            shown = self.session.execute(
                "const box = (el) => el && JSON.stringify(el.getBoundingClientRect());"
                "return [box(document.querySelector('.onboarding-target-ring')),"
                " box(document.querySelector(`[data-tour=${arguments[0]}]`)), !!document.querySelector('.ui-toast')];",
                anchor)
            self.fail(f"{where}: the ring does not stand around [data-tour={anchor}]: {shown}")
        box = self.session.execute(COACHMARK_BOX)
        inside = (box["top"] >= -0.5 and box["left"] >= -0.5 and box["bottom"] <= box["height"] + 0.5
                  and box["right"] <= box["width"] + 0.5)
        self.assertTrue(inside, f"{where}: the coachmark reaches past the window {box}")
        named = NAMED_BY_STEP.get(anchor, "")
        try:
            self.session.wait_for(
                f"const shown = ({{ run: () => {{ {COACHMARK_CLEAR} }} }}).run(...arguments);"
                " return shown.covered.length === 0 && shown.reached;", 5, 0.1, anchor, named)
        except WebDriverError:
            shown = self.session.execute(COACHMARK_CLEAR, anchor, named)
            self.fail(f"{where}: the coachmark hides its element or what its step names: {shown}")

    def press_forward(self, last):
        self.page.press(self.text("done") if last else self.text("next"))

    def answer_dialog_with(self, path):
        self.harness.queue_dialog_answers(json.dumps(path))
        return self.harness.dialog_log().count("\n")

    def wait_for_dialog_answer(self, answered):
        deadline = time.monotonic() + 20
        while self.harness.dialog_log().count("\n") <= answered:
            self.assertLess(time.monotonic(), deadline, "the file chooser was never opened")
            time.sleep(0.1)

    def listening_round(self):
        self.page.click_css("[data-tour=training-demo] .ear-answers [role=radio]", timeout=20)
        self.page.click_css("[data-tour=training-demo] .ear-check-button")
        self.page.click_css("[data-tour=training-demo] .ear-next-button")

    # Layout checks report as subtests, so one run names every screen that is off.
    def assert_laid_out(self, where):
        with self.subTest(where):
            wide = self.session.execute(TOO_WIDE)
            self.assertLessEqual(wide["scroll"], wide["width"], f"the page scrolls sideways {wide}")
            self.assertEqual(wide["wide"], [], "elements reach past the window")
            self.assertEqual(self.session.execute(CUT_TEXT, CUT_ON_PURPOSE), [], "text is cut")

    def assert_shows(self, where, script, expected, *args):
        with self.subTest(where):
            self.assertEqual(self.session.execute(script, *args), expected)

    def assert_toast_covers_nothing(self, where):
        with self.subTest(where):
            # The toast weighs its place again as the page settles under it (a few frames, more
            # on a busy machine); what counts is where it stays.
            deadline = time.monotonic() + 2
            covered = self.session.execute(UNDER_TOAST)
            while covered and time.monotonic() < deadline:
                time.sleep(0.1)
                covered = self.session.execute(UNDER_TOAST)
            self.assertIsNotNone(covered, "no toast is shown")
            self.assertEqual(covered, [], "the toast lies over controls")
            body = self.session.execute(
                "const b = document.querySelector('.workspace-body').getBoundingClientRect();"
                " return [b.bottom, document.querySelector('.workspace').getBoundingClientRect().bottom];")
            self.assertAlmostEqual(body[0], body[1], delta=0.5, msg="the toast shortens the workspace")

    def check_the_track(self):
        stored = len(self.page.invoke("load_analysis_history"))
        self.page.click(self.page.find(css="button.analyze-button"))
        deadline = time.monotonic() + 90
        while len(self.page.invoke("load_analysis_history")) <= stored:
            self.assertLess(time.monotonic(), deadline, "the check was never stored")
            time.sleep(0.2)
        self.session.wait_for("return !!document.querySelector('.assessment-panel .assessment-score')", 30, 0.1)

    # ---- the tours
    def open_welcome(self):
        if not self.session.execute("return !!document.querySelector('.onboarding-welcome')"):
            self.page.show_section("settings")
            self.page.press(self.text("repeat"))
        self.session.wait_for("return !!document.querySelector('.onboarding-welcome')", 20, 0.1)

    def first_track_tour(self, size):
        self.resize(*size)
        where = f"{self.language} {size[0]}x{size[1]} first-track step"
        self.open_welcome()
        self.page.press(self.text("firstTrack"))
        total = 12
        self.wait_for_step(1, total)
        self.assert_step_rings("start-check", f"{where} 1")
        self.shot(f"{size[0]}x{size[1]}-first-track-1")
        # The ringed card opens the file chooser; the chosen file is the file step's event.
        answered = self.answer_dialog_with(self.track)
        self.page.click(self.page.find(css="[data-tour=start-check]"))
        self.wait_for_dialog_answer(answered)
        self.wait_for_step(3, total)
        self.assertEqual(self.page.shown_section()["body"], "analyzer")
        self.page.press(self.text("back"))
        self.wait_for_step(2, total)
        self.assert_step_rings("check-file", f"{where} 2")
        self.shot(f"{size[0]}x{size[1]}-first-track-2")
        answered = self.answer_dialog_with(self.track)
        self.page.click(self.page.find(css="[data-tour=check-file]"))
        self.wait_for_dialog_answer(answered)
        anchors = {3: "check-purpose", 4: "check-analyze", 5: "check-result", 6: "check-next", 7: "compare-files",
                   8: "projects-start", 9: "projects-start", 10: "training-demo", 11: "tools-tabs",
                   12: "settings-preferences"}
        for step in range(3, total + 1):
            self.wait_for_step(step, total)
            self.assert_step_rings(anchors[step], f"{where} {step}")
            self.shot(f"{size[0]}x{size[1]}-first-track-{step}")
            if step == 4:
                # A real click where the button is: it must reach the button, not the coachmark.
                self.page.click(self.page.find(css="[data-tour=check-analyze]"))
            elif step == 10:
                self.listening_round()
            else:
                self.press_forward(step == total)
        self.session.wait_for("return !document.querySelector('.onboarding-tour-layer')", 10, 0.1)
        self.assertEqual(self.page.invoke("load_settings")["onboardingVersion"], 5)

    def overview_tour(self, size):
        self.resize(*size)
        self.open_welcome()
        self.page.press(self.text("overview"))
        anchors = ["start-actions", "nav-analyzer", "check-file", "nav-reference", "compare-files", "nav-projects",
                   "projects-start", "projects-start", "nav-training", "training-demo", "nav-tools", "tools-tabs",
                   "nav-settings", "settings-preferences"]
        for step, anchor in enumerate(anchors, start=1):
            self.wait_for_step(step, len(anchors))
            self.assert_step_rings(anchor, f"{self.language} {size[0]}x{size[1]} overview step {step}")
            self.shot(f"{size[0]}x{size[1]}-overview-{step}")
            if step == 10:
                self.listening_round()
            else:
                self.press_forward(step == len(anchors))
        self.session.wait_for("return !document.querySelector('.onboarding-tour-layer')", 10, 0.1)

    def both_tours_at_both_sizes(self):
        for size in SIZES:
            with self.subTest(f"first-track tour {self.language} {size[0]}x{size[1]}"):
                self.first_track_tour(size)
            with self.subTest(f"overview tour {self.language} {size[0]}x{size[1]}"):
                self.close_introduction()
                self.overview_tour(size)
            self.close_introduction()

    # ---- the journey
    def test_1_russian_tours_at_both_sizes(self):
        self.both_tours_at_both_sizes()

    def test_2_english_tours_at_both_sizes(self):
        self.set_language("en")
        try:
            self.both_tours_at_both_sizes()
        finally:
            self.set_language("ru")

    def set_language(self, language):
        self.close_introduction()
        self.resize(*SIZES[0])
        self.page.show_section("settings")
        self.page.click(self.page.button_in_group(
            "Язык приложения" if self.language == "ru" else "Application language",
            "English" if language == "en" else "Russian"))
        self.page.wait_for_text("h1#workspace-title", "Settings" if language == "en" else "Настройки")
        self.language = language

    def sections_laid_out(self):
        for width, height in SIZES:
            self.resize(width, height)
            for section in SECTIONS:
                self.page.show_section(section)
                self.page.wait_until_settled()
                self.assert_laid_out(f"{section} {width}x{height}")
            self.page.show_section("home")
            self.assert_shows(f"the planner card's steps at {width}x{height}", PLAN_CARD_VISUAL,
                              {"icon": [18, 18], "gaps": [0, 0, 0, 0]})

    def choose_track(self):
        answered = self.answer_dialog_with(self.track)
        self.page.click(self.page.find(css="button.drop-zone[data-tour=check-file]"))
        self.wait_for_dialog_answer(answered)
        self.page.find(css="button.analyze-button", timeout=20)

    def a_checked_track_laid_out(self):
        self.page.show_section("analyzer")
        for width, height in SIZES:
            self.resize(width, height)
            self.choose_track()  # its status toast shows at this size
            self.assert_toast_covers_nothing(f"Track Check with a file {width}x{height}")
        self.check_the_track()
        # The history's entries open with their Export and Delete buttons, under the toast of the check.
        self.session.execute("""
            const panel = document.querySelector('details.analysis-history');
            if (panel) { panel.open = true;
              for (const entry of panel.querySelectorAll('details.analysis-history-entry')) entry.open = true; }""")
        self.assert_toast_covers_nothing(f"Track Check result and history {SIZES[-1][0]}x{SIZES[-1][1]}")
        for width, height in SIZES:
            self.resize(width, height)
            self.assert_laid_out(f"Track Check result {width}x{height}")
            self.assert_shows(f"verdict summaries cut at {width}x{height}", SUMMARY_CUT, [],
                              ACTION_SUMMARIES[self.language] + [READY_SUMMARIES[self.language]])
            self.shot(f"{width}x{height}-check-result")

    def a_stem_set_laid_out(self):
        self.page.show_section("bpm")
        self.page.click(self.page.find(
            xpath=f"//button[@role='tab'][normalize-space()='{self.text('stems')}']"))
        answered = self.answer_dialog_with(self.stems)
        self.page.press(self.text("chooseStems"))
        self.wait_for_dialog_answer(answered)
        self.page.press(self.text("checkStems"), timeout=20)
        self.session.wait_for("return !!document.querySelector('.stem-summary')", 60, 0.2)
        for width, height in SIZES:
            self.resize(width, height)
            self.session.execute("document.querySelector('.stem-table-wrap').scrollIntoView();")
            self.page.wait_until_settled()
            self.assert_laid_out(f"stem set {width}x{height}")
            self.assert_shows(f"stem verdicts hidden at {width}x{height}", STEM_VERDICT_SHOWN, [])
            self.assert_shows(f"stem values half covered at {width}x{height}", STEM_VALUES_HALF_COVERED, [])
            self.shot(f"{width}x{height}-stems")

    def test_3_russian_screens_at_both_sizes(self):
        self.sections_laid_out()
        self.a_checked_track_laid_out()
        self.a_stem_set_laid_out()

    def test_4_english_screens_at_both_sizes(self):
        self.set_language("en")
        try:
            self.sections_laid_out()
            self.a_checked_track_laid_out()
            self.a_stem_set_laid_out()
        finally:
            self.set_language("ru")


if __name__ == "__main__":
    unittest.main(verbosity=2)
