"""The track planner in the real application. In a project's Production tab (English): the wizard with
two DAWs saves its profile, the generated plan shows its next actions and is saved in the project, a
restart shows the same plan as current, the handoff route offers its transfer and its final export, and
an official manual button runs the desktop's opener (a fake one on PATH records the address). Then the
same stored plan in Russian, and the planner opened from Start (standalone) in both languages, where
the plan is built at once; no English text is left in the Russian planner.

The tests run in order and share their application runs. Screenshots (wizard, result or plan, DAW
guide, plugin suggestions and handoff, per language and mode) go to QUENBAR_E2E_SHOTS when it names a
folder. Run through tests/e2e/run APP production_journey_test.py."""

import json
import os
import sys
import unittest
from urllib.parse import urlsplit

from harness import Harness
from page import Page, close_app, xpath_literal

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
HOSTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core", "commands",
                          "production", "official_hosts.json")

PROJECT_HOST = ".project-production-host"
START_HOST = ".start-production-view"
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

# What the standalone walk picks and expects, per language: a vocal track in mixing in FL Studio, read
# technically (every disclosure starts open) with paid plugins allowed.
STANDALONE = {
    "en": {"intro": "Get a clear plan for your track", "start": "Get my plan", "next": "Continue",
           "finish": "Show my plan", "step": "Step {} of {}", "intent": "Vocal track", "stage": "Mixing",
           "experience": "Technical", "material": "Vocals and stems", "budget": "Paid plugins allowed",
           "plan": "What to do next", "save": "Save to a project", "back": "Back to Start",
           "first": "Build the static balance", "handoff": "Final export"},
    "ru": {"intro": "Получите понятный план для трека", "start": "Получить план", "next": "Далее",
           "finish": "Показать план", "step": "Шаг {} из {}", "intent": "Трек с вокалом", "stage": "Сведение",
           "experience": "Технически", "material": "Вокал и stems", "budget": "Можно платные плагины",
           "plan": "Что делать дальше", "save": "Сохранить в проект", "back": "Назад на старт",
           "first": "Выставьте статичный баланс", "handoff": "Финальный экспорт"},
}

# Text nodes and labels of the planner that read as English: Latin words of three letters or more in a
# text with no Cyrillic letter, once product names and the terms producers use untranslated are taken
# out. DAW menu paths, plugin names and the project's own name are skipped.
ENGLISH_LEFT = r"""
const [root, names] = arguments;
const skip = '.production-daw-guide__title, .production-plugin__name, .production-plugin-format, .production-wizard__project';
const keep = (text) => {
  let rest = text;
  for (const name of names) rest = rest.split(name).join(' ');
  return !/[\u0400-\u04FF]/.test(rest) && /[A-Za-z]{3,}/.test(rest) ? text.trim() : null;
};
const found = [];
const scope = document.querySelector(root);
const walker = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (node.parentElement.closest(skip)) continue;
  const hit = keep(node.textContent);
  if (hit) found.push(hit);
}
for (const el of [scope, ...scope.querySelectorAll('[aria-label], [title]')]) {
  for (const attribute of ['aria-label', 'title']) {
    const hit = el.hasAttribute(attribute) ? keep(el.getAttribute(attribute)) : null;
    if (hit) found.push(`${attribute}=${hit}`);
  }
}
return found;
"""
# Shown parts of the planner that reach past its right edge or cut their own text.
CUT = """
const root = document.querySelector(arguments[0]);
const edge = root.getBoundingClientRect().right + 1;
const found = [];
for (const el of root.querySelectorAll('*')) {
  const box = el.getBoundingClientRect();
  if (box.width === 0 || el.tagName === 'SELECT' || el.tagName === 'OPTION') continue;
  const cuts = getComputedStyle(el).overflowX !== 'visible' && el.scrollWidth > el.clientWidth + 1;
  if (box.right > edge || cuts) found.push(`${el.tagName.toLowerCase()}.${el.className}: ${el.textContent.slice(0, 60)}`);
}
return found;
"""
# Brings an element to the top of its scrolling area, a little below the edge.
SCROLL_TO = """
const el = document.querySelector(arguments[0]);
el.scrollIntoView({block: 'start'});
let area = el.parentElement;
while (area && !(area.scrollHeight > area.clientHeight && getComputedStyle(area).overflowY !== 'visible')) {
  area = area.parentElement;
}
if (area) area.scrollTop -= 16;
"""
PRODUCT_TERMS = ["FL Studio", "Logic Pro", "Ableton Live", "Fender Studio Pro", "Quenbar", "stems", "Stems", "DAW",
                 "WAV", "PCM", "MP3", "BPM", "dB", "Standalone", "VST3", "24-bit"]


class ProductionJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.app_env = cls.harness.fake_opener()
        settings = cls.harness.invoke("load_settings")
        settings["language"] = "en"
        cls.harness.invoke("save_settings", {"settings": settings})
        cls.harness.invoke("create_track_project", {"name": "Night Drive"})
        cls.session, cls.app_run = None, None
        cls.start_app()

    @classmethod
    def start_app(cls):
        cls.session, cls.app_run = cls.harness.start(cls.app_env)
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.delete()
        cls.harness.close()

    def stop_app(self):
        status = close_app(self.session, self.app_run)
        self.__class__.session = None
        self.assertEqual(status, 0, self.app_run.output()[-2000:])

    host = PROJECT_HOST

    def shot(self, name, scroll_to=None):
        """A PNG of the window; scroll_to names the part of the planner to bring to the top first."""
        if SHOTS:
            self.session.execute(SCROLL_TO, self.in_host(scroll_to or ".production-profile"))
            self.page.screenshot(SHOTS, f"production-{name}")

    def in_host(self, css):
        return f"{self.host} {css}"

    def host_xpath(self):
        return f"//*[contains(concat(' ', @class, ' '), ' {self.host[1:]} ')]"

    def button(self, text, timeout=10):
        return self.page.find(xpath=f"{self.host_xpath()}//button[normalize-space()={xpath_literal(text)}]",
                              timeout=timeout)

    def choose(self, label):
        """Picks the wizard choice with this label."""
        self.page.click(self.page.find(
            xpath=f"{self.host_xpath()}//label[contains(concat(' ', @class, ' '), ' production-option ')]"
                  f"[.//*[contains(concat(' ', @class, ' '), ' production-option__label ')]"
                  f"[normalize-space()={xpath_literal(label)}]]"))

    def set_language(self, group, button, title):
        self.page.show_section("settings")
        self.page.click(self.page.button_in_group(group, button))
        self.page.wait_for_text("h1#workspace-title", title)

    def assert_no_english(self):
        left = self.session.execute(ENGLISH_LEFT, self.in_host(".production-profile"), PRODUCT_TERMS)
        self.assertEqual(left, [], "English text in the Russian planner")

    def assert_nothing_cut(self):
        self.assertEqual(self.session.execute(CUT, self.in_host(".production-profile")), [], "cut or overflowing")

    def open_disclosure(self, css):
        """Opens the first closed disclosure matching css (by its summary, as a user does)."""
        if not self.session.execute("return document.querySelector(arguments[0]).open;", self.in_host(css)):
            self.page.click(self.page.find(css=self.in_host(f"{css} > summary")))
        self.session.wait_for("return document.querySelector(arguments[0]).open;", 5, 0.05, self.in_host(css))

    def shoot_plan_parts(self, prefix):
        """The DAW guide and plugin blocks of the first map step that has suggestions, and the handoff."""
        self.open_disclosure(".production-plan__map")
        target = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].find((d) => d.querySelector('.production-plugins'));",
            self.in_host(".production-plan__stage > details"))
        self.assertIsNotNone(target, "no step of the map suggests plugins")
        target = target[ELEMENT]
        if not self.session.execute("return arguments[0].open;", {ELEMENT: target}):
            summary = self.session.execute("return arguments[0].querySelector('summary');", {ELEMENT: target})
            self.page.click(summary[ELEMENT])
        self.session.wait_for("return arguments[0].open;", 5, 0.05, {ELEMENT: target})
        self.session.execute("arguments[0].dataset.shot = 'step';", {ELEMENT: target})
        self.page.find(css=self.in_host("[data-shot=step] .production-daw-guide .production-daw-guide__footer button"))
        self.page.find(css=self.in_host("[data-shot=step] .production-plugin-access"))
        # Linux reads the catalog's Windows rows: formats a Linux host loads, never Audio Units.
        formats = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((badge) => badge.textContent);",
            self.in_host(".production-plugin-format"))
        self.assertTrue(formats)
        self.assertNotIn("AU", formats)
        self.shot(f"{prefix}-daw-guide", "[data-shot=step] .production-daw-guide")
        self.shot(f"{prefix}-plugins", "[data-shot=step] .production-plugins")
        self.open_disclosure(".production-plan__handoff")
        self.page.find(css=self.in_host(".production-handoff-route"))
        self.assert_nothing_cut()
        self.shot(f"{prefix}-handoff", ".production-plan__handoff")

    def press(self, text, timeout=10):
        button = self.button(text, timeout)
        self.session.wait_for("return !arguments[0].disabled;", timeout, 0.05, {ELEMENT: button})
        self.page.click(button)

    def choose_first(self, css):
        """Clicks the first choice matching css inside the production tab."""
        self.page.click(self.page.find(css=self.in_host(css)))

    def open_production_tab(self):
        self.page.open_section("projects")
        self.session.wait_for(
            "return document.querySelector('.workspace-body')?.dataset.section === 'projects';", 15)
        self.page.click(self.page.find(css="#project-tab-production", timeout=15))
        self.page.wait_for_attribute("#project-tab-production", "aria-selected", "true")
        self.page.find(css=self.in_host(".production-profile"), timeout=20)

    def wizard_step(self, current, total):
        self.page.wait_for_text(self.in_host(".production-wizard__header > p:not(.production-kicker)"),
                                f"Step {current} of {total}")

    def test_1_a_two_daw_profile_and_its_plan_are_saved_in_the_project(self):
        self.open_production_tab()
        self.page.wait_for_text(self.in_host(".production-profile-intro h2"), "Get a clear plan for your track")
        self.press("Get my plan")

        self.wizard_step(1, 4)
        self.choose_first(".production-options .production-option")
        self.press("Continue")
        self.wizard_step(2, 4)
        self.choose_first(".production-options .production-option")
        self.press("Continue")
        self.wizard_step(3, 4)
        self.page.wait_for_text(self.in_host(".production-wizard__body h3"), "Which DAW do you work in?")
        self.choose_first(".production-options--two .production-option")
        toggle = self.page.find(xpath="//*[contains(concat(' ', @class, ' '), ' production-toggle ')]"
                                      "//label[normalize-space()='Two DAWs']")
        self.page.click(toggle)
        # Two DAWs add the split step; the second DAW starts from a default other than the first.
        self.wizard_step(3, 5)
        select = self.page.find(css=self.in_host(".production-select select"))
        # Ableton Live takes the mix: its stock EQ is suggested on Linux, where Logic Pro has none.
        self.page.click(self.page.find(css=self.in_host(".production-select option[value=ableton-live]")))
        self.session.wait_for("return arguments[0].value === 'ableton-live';", 5, 0.05, {ELEMENT: select})
        self.shot("en-project-wizard")
        self.press("Continue")
        self.wizard_step(4, 5)
        self.page.find(css=self.in_host(".production-split"))
        self.assertIsNone(self.page.text(self.in_host(".production-wizard .production-notice")))
        self.press("Continue")
        self.wizard_step(5, 5)
        for group in (1, 2):
            self.choose_first(f"fieldset.production-choice-group:nth-of-type({group}) .production-option")
        self.choose("Free plugins allowed")
        self.press("Show my plan")

        self.page.wait_for_text(self.in_host(".production-profile-result h2"), "Your production profile")
        lanes = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((lane) => lane.textContent);",
            self.in_host(".production-lane strong"))
        self.assertEqual(len(lanes), 2, lanes)
        self.assertNotEqual(lanes[0], lanes[1])
        self.shot("en-project-result")
        self.press("Save profile")
        self.page.wait_for_text(self.in_host(".production-profile-result .production-success"),
                                "Profile saved in this project", 15)
        self.press("Build production plan")

        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next", 15)
        self.assertEqual(self.session.execute(
            "return document.querySelectorAll(arguments[0]).length;", self.in_host(".production-next__card")), 3)
        self.page.find(css=self.in_host(".production-next__card.is-now h5"))
        self.press("Save plan")
        self.page.wait_for_text(self.in_host(".production-plan__footer .production-success"),
                                "Plan saved in this project", 15)
        self.__class__.first_actions = self.next_action_titles()
        self.shot("en-project-plan")
        self.shoot_plan_parts("en-project")

        self.stop_app()
        [project] = self.harness.invoke("load_track_projects")
        profile, plan = project["productionProfile"], project["productionPlan"]
        daws = [assignment["dawId"] for assignment in profile["workflowSplit"]["assignments"]]
        self.assertEqual(len(daws), 2, profile)
        self.assertNotEqual(daws[0], daws[1])
        self.assertIsNotNone(plan)
        self.assertEqual(plan["sourceProfile"]["workflowSplit"], profile["workflowSplit"])
        self.start_app()

    def next_action_titles(self):
        return self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((title) => title.textContent);",
            self.in_host(".production-next__card h5"))

    def received_key_orders(self):
        """The key order of the stored profile and of the plan's source profile as the page receives them."""
        return self.session.execute_async(
            "const done = arguments[0]; window.webkit.messageHandlers.quenbar"
            ".postMessage({ cmd: 'load_track_projects', args: {} })"
            ".then((r) => { const e = typeof r === 'string' ? JSON.parse(r) : r; const [p] = e.ok;"
            " done([Object.keys(p.productionProfile), Object.keys(p.productionPlan.sourceProfile)]); },"
            " (e) => done(String(e)));")

    def show_plan(self):
        """The plan view, built again from the saved profile when the stored plan is not shown."""
        if self.page.text(self.in_host(".production-plan__header h3")) is None:
            self.press("Build production plan")
        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next", 15)

    def test_2_after_a_restart_the_plan_is_current_and_shown(self):
        self.open_production_tab()
        try:
            self.page.find(css=self.in_host(".production-plan"), timeout=20)
        except Exception:
            self.fail("the stored plan is not shown as current; the page received the profile's keys as "
                      f"{self.received_key_orders()}")
        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next")
        self.assertEqual(self.next_action_titles(), self.first_actions)
        self.page.wait_for_text(self.in_host(".production-plan__footer .production-success"),
                                "Plan saved in this project")
        self.assertIsNone(self.page.text(self.in_host(".production-profile-intro")))

    def test_3_the_handoff_route_offers_transfer_and_final_export(self):
        self.show_plan()
        handoff = self.in_host(".production-plan__handoff")
        if not self.session.execute("return document.querySelector(arguments[0]).open;", handoff):
            self.page.click(self.page.find(css=f"{handoff} > summary"))
        self.page.find(css=f"{handoff} .production-handoff")
        self.assertEqual(len(self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((li) => li.textContent);",
            f"{handoff} .production-handoff-route li:not(.production-handoff-arrow)")), 2)
        runs = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((b) => b.textContent);",
            f"{handoff} .production-handoff-switch button")
        self.assertEqual(runs[0], "Transfer 1", runs)
        self.assertEqual(runs[-1], "Final export", runs)
        self.page.wait_for_attribute(f"{handoff} .production-handoff-switch button:first-child", "aria-pressed",
                                     "true")
        transfer_title = self.page.text(f"{handoff} .production-handoff-run h5")
        self.assertTrue(transfer_title, transfer_title)
        self.page.click(self.page.find(css=f"{handoff} .production-handoff-switch button:last-child"))
        self.page.wait_for_attribute(f"{handoff} .production-handoff-switch button:last-child", "aria-pressed",
                                     "true")
        self.session.wait_for(
            "const h = document.querySelector(arguments[0]); return !!h && h.textContent !== arguments[1];", 10,
            0.05, f"{handoff} .production-handoff-run h5", transfer_title)
        self.shot("en-project-handoff-delivery", ".production-plan__handoff .production-handoff-run")

    def test_4_an_official_manual_runs_the_opener(self):
        self.show_plan()
        with open(HOSTS_FILE) as hosts_file:
            tables = json.load(hosts_file)
        allowed = {entry["host"] for entry in tables["dawManualHosts"]}
        handoff = self.in_host(".production-plan__handoff")
        if not self.session.execute("return document.querySelector(arguments[0]).open;", handoff):
            self.page.click(self.page.find(css=f"{handoff} > summary"))
        manual = self.page.find(xpath="//*[contains(concat(' ', @class, ' '), ' project-production-host ')]"
                                      "//*[contains(concat(' ', @class, ' '), ' production-handoff ')]"
                                      "//button[normalize-space()='Official manual']")
        self.page.click(manual)
        addresses = self.harness.opened_addresses()
        self.assertEqual(len(addresses), 1, addresses)
        parts = urlsplit(addresses[0])
        self.assertEqual(parts.scheme, "https", addresses)
        self.assertIn(parts.hostname, allowed, addresses)
        self.assertIsNone(self.page.text(self.in_host(".production-handoff .production-notice")))

    def walk_wizard_checking_russian(self, total):
        """Every step of the wizard in Russian, up to the last one, without finishing."""
        for current in range(1, total + 1):
            self.page.wait_for_text(self.in_host(".production-wizard__header > p:not(.production-kicker)"),
                                    f"Шаг {current} из {total}")
            self.assert_no_english()
            self.assert_nothing_cut()
            if current == 3:
                self.shot("ru-project-wizard")
            if current < total:
                self.press("Далее")
        self.shot("ru-project-wizard-context")

    def test_5_the_stored_plan_in_russian(self):
        self.set_language("Application language", "Russian", "Настройки")
        self.open_production_tab()
        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "Что делать дальше", 20)
        self.page.wait_for_text(self.in_host(".production-plan__footer .production-success"),
                                "План сохранён в этом проекте")
        self.shot("ru-project-plan")
        self.shoot_plan_parts("ru-project")
        runs = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((b) => b.textContent);",
            self.in_host(".production-handoff-switch button"))
        self.assertEqual(runs, ["Передача 1", "Финальный экспорт"])
        self.assert_no_english()
        # The stem-set check the handoff embeds speaks Russian too.
        self.press("Проверить папку stems")
        self.page.find(css=self.in_host(".production-handoff-stem-check > *"))
        self.assert_no_english()
        self.shot("ru-project-stem-check", ".production-handoff-checker-toggle")
        self.press("Закрыть проверку stems")

        self.press("Изменить ответы")
        self.page.wait_for_text(self.in_host(".production-profile-result h2"), "Ваш профиль производства")
        self.page.wait_for_text(self.in_host(".production-profile-result .production-success"),
                                "Профиль сохранён в проекте")
        self.assert_no_english()
        self.shot("ru-project-result")
        self.press("Изменить профиль")
        self.walk_wizard_checking_russian(5)

    def test_6_the_planner_from_start_builds_the_plan_at_once(self):
        """Standalone, in Russian and then in English: nothing is saved, the plan shows at once."""
        self.host = START_HOST
        for language, settings_title in (("ru", "Настройки"), ("en", "Settings")):
            with self.subTest(language=language):
                texts = STANDALONE[language]
                if language == "en":
                    self.set_language("Язык приложения", "English", settings_title)
                self.page.show_section("home")
                self.page.wait_until_settled()
                self.page.click(self.page.find(css="button.start-card-production", timeout=15))
                self.page.wait_for_text(self.in_host(".production-profile-intro h2"), texts["intro"], 20)
                self.shot(f"{language}-standalone-intro")
                self.press(texts["start"])
                for current, label in ((1, texts["intent"]), (2, texts["stage"]), (3, "FL Studio")):
                    self.page.wait_for_text(
                        self.in_host(".production-wizard__header > p:not(.production-kicker)"),
                        texts["step"].format(current, 4))
                    self.choose(label)
                    if current == 1:
                        self.shot(f"{language}-standalone-wizard")
                    self.press(texts["next"])
                self.page.wait_for_text(self.in_host(".production-wizard__header > p:not(.production-kicker)"),
                                        texts["step"].format(4, 4))
                for label in ("experience", "material", "budget"):
                    self.choose(texts[label])
                self.shot(f"{language}-standalone-wizard-context")
                self.press(texts["finish"])

                self.page.wait_for_text(self.in_host(".production-plan__header h3"), texts["plan"], 15)
                self.assertEqual(self.session.execute(
                    "return [...document.querySelectorAll(arguments[0])].map((t) => t.textContent);",
                    self.in_host(".production-next__card h5"))[0], texts["first"])
                # Technical reading: every disclosure starts open; nothing is saved from here.
                self.assertTrue(self.session.execute(
                    "return [...document.querySelectorAll(arguments[0])].every((d) => d.open);",
                    self.in_host(".production-plan details")))
                self.button(texts["save"])
                self.assertIsNone(self.page.text(self.in_host(".production-plan__footer .production-success")))
                self.page.wait_for_text(self.in_host(".production-handoff .production-badge"), texts["handoff"])
                if language == "ru":
                    self.assert_no_english()
                    # At the smallest window the open plan still fits: nothing cut or pushed past the edge.
                    self.session.post("/window/rect", {"width": 900, "height": 600})
                    self.session.wait_for("return innerWidth <= 900;", 10, 0.05)
                    self.page.wait_until_settled()
                    self.assert_nothing_cut()
                    self.session.post("/window/rect", {"width": 1120, "height": 720})
                    self.session.wait_for("return innerWidth > 900;", 10, 0.05)
                self.shot(f"{language}-standalone-plan")
                self.shoot_plan_parts(f"{language}-standalone")
                self.page.click(self.page.find(
                    xpath=f"//*[contains(concat(' ', @class, ' '), ' start-subview-header ')]"
                          f"//button[normalize-space()={xpath_literal(texts['back'])}]"))
                self.page.find(css="button.start-card-production")
        self.assertEqual(self.harness.invoke("load_track_projects")[0]["productionPlan"]["sourceProfile"]
                         ["projectIntent"], "beat")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
